#include "scenario/bots/BlockStackBot.h"

#include <algorithm>
#include <cmath>

#include "framework/Manager.h"
#include "framework/UI_Manager.h"
#include "games/blockstack/BlockBS.h"
#include "games/blockstack/BlocksController_BlockStack.h"
#include "games/blockstack/Board_BlockStack.h"
#include "games/blockstack/Manager_BlockStack.h"
#include "services/ScriptedServices.h"

namespace scenario::bots {

namespace {
constexpr size_t kMaxViolations = 10;
// A game is given up as stuck after this long without a game over.
constexpr double kGameTimeLimit = 600;

std::string Cell(BoardPosition p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}
}  // namespace

BlockStackBot::BlockStackBot(engine::Engine& engine, uint64_t seed, services::ScriptedAds* ads)
    : _engine(engine), _driver(engine), _random(seed), _ads(ads) {}

BlockStackBot::Report BlockStackBot::Play(int games) {
  Report report;
  _report = &report;
  if (!_engine.LoadScene("BlockStack")) {
    Fail("the scene BlockStack is not registered");
    return report;
  }
  _driver.Frames(1);
  auto& scene = *_engine.scene();
  _manager = scene.FindObjectOfType<Manager>();
  _game = scene.FindObjectOfType<Manager_BlockStack>();
  _ui = scene.FindObjectOfType<UI_Manager>();
  _board = scene.FindObjectOfType<Board_BlockStack>();
  if (!_manager || !_game || !_ui || !_board) {
    Fail("the scene lacks its game components");
    return report;
  }
  if (!WaitUntil([&] { return _ui->settingsPanel->activeSelf(); }, 2, "the settings panel"))
    return report;
  if (!Press("Settings_NewGameButton")) return report;
  for (int i = 0; i < games && report.violations.empty(); ++i) PlayGame(report);
  _report = nullptr;
  return report;
}

void BlockStackBot::PlayGame(Report& report) {
  ++report.games;
  double startedAt = _engine.clock().Time();
  std::uniform_real_distribution<double> unit(0, 1);
  // Some players aim, most do not; each game draws how often this one waits for a good spot.
  const double aimChances[] = {0, 0.2, 0.6};
  double aimChance = aimChances[_random() % 3];
  int lastTarget = 12;

  while (report.violations.empty()) {
    if (_engine.clock().Time() - startedAt > kGameTimeLimit) return Fail("a game never ended");
    if (!WaitUntil([&] { return RowMoving() || _ui->_gameOverPanelXSliderli->activeSelf(); }, 30,
                   "a moving row or the game-over panel"))
      return;
    if (_ui->_gameOverPanelXSliderli->activeSelf()) {
      bool offered = _ui->_gameOverPanelXSliderliRewardedAdFoundGroup->activeSelf();
      if (offered && _ads && unit(_random) < 0.5) {
        // Takes the continue: stops the slider, waits for the hand-over and watches the ad.
        if (!WaitFrames(static_cast<int>(_random() % 40)) || !Press("rewardedAdButton")) return;
        if (!WaitFrames(100)) return;
        if (!_ads->Finish()) return Fail("no rewarded interstitial showed after the slider");
        if (!_manager->isRewardedInterstitialWatched) return Fail("the watched ad gave nothing");
        ++report.continues;
        continue;
      }
      Press(offered ? "GameOverPanelXSliderli_CloseButton"
                    : "_gameOverPanelXSliderli_NewGameButton");
      if (offered && Press("menuBtn")) Press("Settings_NewGameButton");
      // An interstitial may come before the new game; the player closes it.
      if (_ads && _ads->OnScreen()) _ads->Close();
      WaitFrames(1);
      return;
    }

    auto* controller = _game->blocksController();
    bool aim = unit(_random) < aimChance;
    if (aim)
      WaitUntil(
          [&] {
            if (!RowMoving()) return true;
            for (auto* b : controller->_activeBlocksList)
              if (!(b->_position == b->_targetPosition)) return false;
            return true;
          },
          10, "the row over the stack");
    else
      WaitFrames(static_cast<int>(_random() % 36));
    if (!RowMoving()) continue;

    int row = _game->rowNumber;
    _stoppedRow = controller->_activeBlocksList.front()->gameObject().Serial();
    if (!Press("TouchButton")) return;
    ++report.touches;
    if (!WaitUntil([&] { return _game->rowNumber != row || !_manager->_isGamePlaying; }, 5,
                   "the judging of a touch"))
      return;
    if (_game->rowNumber != row) ++report.stackedRows;
    report.highestRow = std::max(report.highestRow, _game->rowNumber);
    if (_game->rowNumber == lastTarget) {
      ++report.clearDowns;
      lastTarget = controller->_targetNumber;
    }
  }
}

bool BlockStackBot::RowMoving() const {
  auto* c = _game->blocksController();
  return c && !c->_activeBlocksList.empty() && _manager->_isGamePlaying &&
         c->_activeBlocksList.front()->gameObject().Serial() != _stoppedRow;
}

bool BlockStackBot::WaitFrames(int frames) {
  for (int i = 0; i < frames && _report->violations.empty(); ++i) {
    _driver.Frames(1);
    Check();
  }
  return _report->violations.empty();
}

template <class Pred>
bool BlockStackBot::WaitUntil(Pred condition, double maxSeconds, const char* what) {
  int limit = static_cast<int>(std::lround(maxSeconds * 60));
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    if (!WaitFrames(1)) return false;
  }
  if (condition()) return true;
  Fail(std::string("timed out waiting for ") + what);
  return false;
}

bool BlockStackBot::Press(const std::string& name) {
  std::string error;
  if (!_driver.Press(name, &error)) {
    Fail("cannot press " + name + ": " + error);
    return false;
  }
  Check();
  return _report->violations.empty();
}

void BlockStackBot::Fail(const std::string& what) {
  if (_report && _report->violations.size() < kMaxViolations)
    _report->violations.push_back("game " + std::to_string(_report->games) + " at " +
                                  std::to_string(_engine.clock().Time()) + " s: " + what);
}

// The state a frame leaves behind: every block on the board and on the tile of its cell (unless
// it falls during the scroll), every block object known to the game, the moving row one
// unbroken run of blocks, the level equal to the row number, the wait within its bounds.
void BlockStackBot::Check() {
  auto* c = _game->blocksController();
  if (!c) return;
  const auto& all = c->_blocksList;
  for (auto* b : all) {
    if (!_board->Contains(b->_position))
      return Fail("block outside the board at " + Cell(b->_position));
    if (c->_movingBlockCount == 0 &&
        engine::Distance(b->gameObject().WorldPosition(),
                         _board->Tile(b->_position)->WorldPosition()) > 1e-4f)
      return Fail("block off its tile at " + Cell(b->_position));
  }
  // During a clear-down the removed blocks leave the game at once and the board one by one.
  // It runs while the game plays and no new row moves yet.
  bool clearing = _manager->_isGamePlaying && !RowMoving();
  auto blocks = _engine.scene()->FindGameObjectsWithTag("Block");
  if (blocks.size() < all.size() || (blocks.size() > all.size() && !clearing))
    return Fail(std::to_string(blocks.size()) + " block objects for " + std::to_string(all.size()) +
                " blocks of the game");
  const auto& row = c->_activeBlocksList;
  for (size_t i = 0; i < row.size(); ++i) {
    if (std::find(all.begin(), all.end(), row[i]) == all.end())
      return Fail("a block of the moving row is not on the board");
    if (i > 0 &&
        !(row[i]->_position == BoardPosition{row[i - 1]->_position.x + 1, row[i - 1]->_position.y}))
      return Fail("the moving row is broken at " + Cell(row[i]->_position));
  }
  if (_manager->Level != _game->rowNumber)
    return Fail("level " + std::to_string(_manager->Level) + " but row " +
                std::to_string(_game->rowNumber));
  if (c->_movementWaitTime < 0.11f || c->_movementWaitTime > 0.4f)
    return Fail("wait of " + std::to_string(c->_movementWaitTime) + " s");
}

}  // namespace scenario::bots
