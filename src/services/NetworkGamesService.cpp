/*
 * Shows the score server's board of the current game on the local service's screen.
 * ShowLeaderboards opens the "all" board through ShowBoard, which asks the client for it and, when
 * the reply comes, turns it into rows with BoardRows and opens the screen with tabs for the other
 * periods. Without a server address or a current game the local leaderboard screen opens instead.
 * When the server gives no board, the games still waiting in the client's queue are shown.
 */
#include "services/NetworkGamesService.h"

#include <algorithm>

#include "engine/Engine.h"

namespace services {

namespace {

// Fills the first {0} with a and the first {1} with b: "#{0} of {1}" with 5 and 200 becomes "#5 of
// 200". A text lacking a placeholder is left as it is, so a translation may omit one.
std::string With(std::string text, const std::string& a, const std::string& b = "") {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
  if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
  return text;
}

}  // namespace

NetworkGamesService::NetworkGamesService(engine::Engine& engine, DesktopGamesService& local,
                                         ScoreServerClient& client)
    : _engine(engine), _local(local), _client(client) {}

std::vector<DesktopGamesService::Row> NetworkGamesService::BoardRows(
    const ServerBoard& board) const {
  auto& l10n = _engine.localization();
  std::vector<DesktopGamesService::Row> rows;
  // Board rows carry no player id, so rank and name together identify the player's own row.
  const auto isOwn = [&](const ServerBoard::Row& r) {
    return board.own && r.rank == board.own->rank && r.name == board.own->name;
  };
  const std::string yours =
      board.own ? With(l10n.Get("Strings", "ServerBoardYou"), std::to_string(board.own->rank),
                       std::to_string(board.players))
                : std::string();
  // An own rank of 240 outside the listed rows gets a row of its own at the head; a rank of 7
  // among them is only marked in place below.
  if (board.own && std::none_of(board.top.begin(), board.top.end(), isOwn))
    rows.push_back({"#" + std::to_string(board.own->rank) + "  " + board.own->name, yours,
                    std::to_string(board.own->score), true});
  // An empty status means not sent yet; the other waiting games are with the server, pending a
  // verdict.
  for (const QueuedScore& q : board.waiting)
    rows.push_back(
        {l10n.Get("Strings", q.status.empty() ? "ServerBoardQueued" : "ServerBoardPending"),
         l10n.Get("Strings", "ServerBoardYouRow"), std::to_string(q.score)});
  for (const ServerBoard::Row& r : board.top)
    rows.push_back(
        {"#" + std::to_string(r.rank) + "  " + r.name,
         isOwn(r) ? yours : With(l10n.Get("Strings", "ServerBoardLevel"), std::to_string(r.level)),
         std::to_string(r.score), isOwn(r)});
  return rows;
}

void NetworkGamesService::ShowLeaderboards() {
  ShowBoard("all");
}

void NetworkGamesService::ShowBoard(const std::string& which) {
  const std::string game = currentGame ? currentGame() : std::string();
  if (!_client.Enabled() || game.empty()) return _local.ShowLeaderboards();
  std::weak_ptr<bool> alive = _alive;
  // The reply may come frames later, so game and board name are captured by value and the weak
  // flag guards against a service that is gone.
  _client.LoadBoard(game, which, [this, alive, game, which](std::optional<ServerBoard> board) {
    if (alive.expired()) return;
    auto& l10n = _engine.localization();
    std::vector<DesktopGamesService::Tab> tabs;
    // Picking a tab runs ShowBoard again, which requests that board anew.
    for (auto [name, entry] :
         {std::pair{"all", "ServerBoardAll"}, std::pair{"week", "ServerBoardWeek"},
          std::pair{"day", "ServerBoardDay"}})
      tabs.push_back({std::string("GamesScreenTab_") + name, l10n.Get("Strings", entry),
                      which == name, [this, board = std::string(name)] { ShowBoard(board); }});
    const std::string title =
        With(l10n.Get("Strings", "ServerBoardTitle"),
             titleOf ? titleOf(game) : DesktopGamesService::DisplayName(game));
    if (!board) {
      // Unreachable: the games on their way, and the local bests a tap away.
      ServerBoard waiting;
      // LoadBoard fills the waiting games only into a board it received, so here they are picked
      // from the queue by the same rule: this game, no verdict yet.
      for (const QueuedScore& q : _client.Queue())
        if (q.game == game && q.status != "ranked" && q.status != "rejected")
          waiting.waiting.push_back(q);
      std::vector<DesktopGamesService::Row> rows = BoardRows(waiting);
      // The offline line only heads existing rows. With nothing waiting the list stays empty, and
      // the screen shows the "unreachable" text instead.
      if (!rows.empty())
        rows.insert(rows.begin(), {l10n.Get("Strings", "ServerBoardOffline"),
                                   l10n.Get("Strings", "ServerBoardOfflineDetail"), ""});
      _local.OpenScreen(title, l10n.Get("Strings", "ServerBoardUnreachable"), rows, tabs);
      return;
    }
    _local.OpenScreen(title, l10n.Get("Strings", "ServerBoardEmpty"), BoardRows(*board), tabs);
  });
}

}  // namespace services
