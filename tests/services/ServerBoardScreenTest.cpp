// The leaderboard screen of the score server: its boards behind tabs, the player's own entry
// marked where it stands, drawn with the desktop renderer (ORBFALL_SCREENSHOT_DIR writes PNGs).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

#include "platform/sdl/Offscreen.h"
#include "server/SampleGame.h"
#include "services/CardUi.h"
#include "services/DesktopServices.h"
#include "services/LocalServer.h"
#include "support/SceneHarness.h"

namespace {

using nlohmann::json;

class ServerBoardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LocalServer cuts exactly this host off the front of each URL, so another address here would
    // garble the paths it hands to the Api.
    h.engine.prefs().SetString(services::ScoreServerClient::kAddressKey, "http://scores.test/");
    h.engine.prefs().SetString(services::ScoreServerClient::kNameKey, "Ada");
    services::DesktopServicesOptions options;
    options.transport = &server;
    desktop = std::make_unique<services::DesktopServices>(h.engine, options);
    desktop->AttachTo(h.engine);
    desktop->network->currentGame = [] { return std::string("blockstack"); };
    desktop->network->titleOf = [](const std::string&) { return std::string("Block Stack"); };
    h.engine.SetScreenSize(540, 960);
    h.Register("Backdrop", [](engine::Scene& scene) {
      scene.MainCamera().background = engine::Color::Hex(0x1d2433);
    });
    h.Load("Backdrop");
  }

  // Another player's game ranked straight on the server.
  void RankOther(const std::string& name, int moves) {
    // Goes straight to the Api, past the transport, so these calls are not counted and need no
    // frames to run. Waiting for the verifier after each one means a posted record has been judged
    // before RankOther returns. The address differs from the one LocalServer gives the client's
    // requests.
    auto call = [&](const std::string& method, const std::string& path, json body,
                    const std::string& secret) {
      server::Request r{method,      path,      {}, secret.empty() ? "" : "Bearer " + secret,
                        body.dump(), "10.0.0.9"};
      json answer = json::parse(server.api->Handle(r).body);
      server.verifier->WaitIdle();
      return answer;
    };
    // Signing up needs no secret, so no authorization is sent. The reply holds the id and the
    // secret that the next two calls must carry.
    json who = call("POST", "/v1/players", {{"name", name}}, "");
    const std::string id = who["player"], secret = who["secret"];
    json seed = call("POST", "/v1/seeds", {{"player", id}, {"game", "blockstack"}}, secret);
    // The seed travels as a JSON string and is parsed to 64 bits here. The game has to be played
    // on this very seed, because the server refuses a record whose seed it did not issue.
    server::SampleGame g =
        server::PlayBlockStack(std::stoull(seed["seed"].get<std::string>()), moves);
    call("POST", "/v1/records", {{"player", id}, {"record", g.text}, {"score", g.score}}, secret);
  }

  void Render(const std::string& name) {
    // The frame runs even when no picture is wanted, so a test advances the same way with and
    // without the variable, and the draw list shows the latest state.
    h.Frames(1);
    if (const char* dir = std::getenv("ORBFALL_SCREENSHOT_DIR"))
      platform::sdl::RenderToPng(h.engine.drawList(), std::string(dir) + "/" + name + ".png", 540,
                                 960, h.log());
  }

  engine::GameObject* Live(const std::string& name) { return h.scene().Find(name); }
  // A missing row or part reads as an empty string, so a comparison fails with a message instead
  // of crashing. A part that does exist must carry a text.
  std::string Text(const std::string& row, const char* part) {
    auto* r = Live(row);
    return r && r->Find(part) ? r->Find(part)->text->text : std::string();
  }

  // Members are destroyed in reverse order: the services first, then the engine they are attached
  // to, and last the server whose address they hold as transport.
  testing_support::LocalServer server;
  testing_support::SceneHarness h;
  std::unique_ptr<services::DesktopServices> desktop;
};

TEST_F(ServerBoardScreenTest, TabsShowEachBoardAndThePlayersRowIsMarkedOnce) {
  // Eight days back falls outside both the last seven days and the current calendar week,
  // whichever day the test runs on. The clock must be back at 0 before the others play, or they
  // would miss the week's board too.
  server.shift = -8 * 86400;  // a game of last week: the all-time board alone
  RankOther("Old Timer", 60);
  server.shift = 0;
  RankOther("Bea", 40);
  RankOther("Cem", 5);
  // The player's own game, on a seed the client fetched.
  auto& client = *desktop->scoreServer;
  client.WantSeeds({"blockstack"});
  std::optional<uint64_t> seed;
  ASSERT_TRUE(h.RunUntil([&] { return (seed = client.TakeSeed("blockstack")).has_value(); }, 10));
  server::SampleGame mine = server::PlayBlockStack(*seed, 20);
  client.Submit("blockstack", mine.text, mine.score, false);
  // The board is opened only after the verdict, since a game still waiting would not have its rank
  // yet. at(0) throws on an empty queue instead of reading past its end.
  ASSERT_TRUE(h.RunUntil([&] { return client.Queue().at(0).status == "ranked"; }, 10));

  for (int language : {0, 1}) {
    h.engine.localization().SelectLocale(language);
    desktop->network->ShowLeaderboards();
    ASSERT_TRUE(h.RunUntil([&] { return Live("GamesScreenRow0") != nullptr; }, 5));
    const std::string code = h.engine.localization().SelectedCode();
    EXPECT_EQ(Live("GamesScreenTitle")->text->text,
              code == "de" ? "Bestenliste: Block Stack" : "Leaderboard: Block Stack");
    Render("server-board-all-" + code);
    // Four on the board of all time, the player third and listed once, marked.
    std::vector<std::string> names;
    // Rows are numbered without gaps, so the first missing name ends the list. The games of 60,
    // 40, 20 and 5 moves are expected in that order, which puts the player at index 2 with rank 3.
    for (int i = 0; Live("GamesScreenRow" + std::to_string(i)); ++i)
      names.push_back(Text("GamesScreenRow" + std::to_string(i), "Name"));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "#1  Old Timer");
    EXPECT_EQ(std::count(names.begin(), names.end(), "#3  Ada"), 1);
    EXPECT_EQ(Text("GamesScreenRow2", "Detail"),
              code == "de" ? "Dein Platz: 3 von 4" : "Your rank: 3 of 4");
    // The rows on either side of the player's share one colour and the player's row has another,
    // so the colour is the mark.
    EXPECT_NE(Live("GamesScreenRow2")->sprite->color, Live("GamesScreenRow1")->sprite->color);
    EXPECT_EQ(Live("GamesScreenRow1")->sprite->color, Live("GamesScreenRow3")->sprite->color);
    EXPECT_EQ(Live("GamesScreenTab_all")->sprite->color, services::ui::kCardBlue);

    // This week's board and today's: last week's game is not on them.
    for (const char* tab : {"GamesScreenTab_week", "GamesScreenTab_day"}) {
      h.Press(tab);
      // The tab's colour tells that the switch has happened. The tab is looked up by name on each
      // try, and a moment without it counts as not yet.
      ASSERT_TRUE(h.RunUntil(
          [&] { return Live(tab) && Live(tab)->sprite->color == services::ui::kCardBlue; }, 5))
          << tab;
      EXPECT_EQ(Text("GamesScreenRow0", "Name"), "#1  Bea") << tab;
      EXPECT_EQ(Text("GamesScreenRow1", "Name"), "#2  Ada") << tab;
      // Without last week's game three players remain, in rows 0 to 2. A fourth row would mean an
      // old entry or the player listed twice.
      EXPECT_EQ(Live("GamesScreenRow3"), nullptr) << tab;
      EXPECT_NE(Live("GamesScreenTab_all")->sprite->color, services::ui::kCardBlue) << tab;
    }
    Render("server-board-day-" + code);
    h.Press("GamesScreenClose");
    h.Frames(1);
  }
}

// Below the top rows the player's entry comes first, marked, and is not repeated.
TEST_F(ServerBoardScreenTest, APlayerBelowTheTopRowsComesFirst) {
  // The rows are built from a hand-made board, with no request. Rank 57 is not among the two top
  // entries, so the own entry is added in front: 1 + 2 = 3 rows, with Bea and Cem moved to indexes
  // 1 and 2. On the board of the test above the player is already among the top rows, so none is
  // added.
  services::ServerBoard board;
  board.top = {{1, "Bea", 900, 3}, {2, "Cem", 800, 2}};
  board.own = services::ServerBoard::Row{57, "Ada", 10, 1};
  board.players = 80;
  auto rows = desktop->network->BoardRows(board);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "#57  Ada");
  EXPECT_EQ(rows[0].detail, "Your rank: 57 of 80");
  EXPECT_TRUE(rows[0].mine);
  EXPECT_FALSE(rows[1].mine || rows[2].mine);
}

}  // namespace
