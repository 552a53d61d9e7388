#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/UI_Manager.h"
#include "framework/UiParts.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "games/orbfall/TutorialManagerOrbfall.h"
#include "support/SceneHarness.h"

namespace orbfall_flow_test {

// An in-memory store that remembers every key a frame's commit wrote.
class RecordingStore : public engine::PreferenceStore {
 public:
  std::vector<std::string> written;

 protected:
  bool Persist(const std::vector<Write>& writes) override {
    for (const auto& w : writes) written.push_back(w.key);
    return true;
  }
};

// The whole OrbfallGame scene with its flow, seeded, on a recording in-memory store (or a store
// the test gives). Boards are written as text as in the board tests: rows top first, "." empty,
// "0" gray ("0:1" cracked once), "1".."7" numbered.
class OrbfallApp {
 public:
  explicit OrbfallApp(uint64_t seed = 1) : h(seed) {
    h.engine.SetPrefs(&store);
    store.Preload("snd", 1);  // so that the cues are heard and recorded
  }
  ~OrbfallApp() {
    h.engine.UnloadScene();
    h.engine.SetPrefs(nullptr);
  }
  OrbfallApp(const OrbfallApp&) = delete;
  OrbfallApp& operator=(const OrbfallApp&) = delete;

  RecordingStore store;
  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_Orbfall* orbfall = nullptr;
  MatchFinderOrbfall* finder = nullptr;
  Board_Orbfall* board = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  UI_Manager* ui = nullptr;
  TutorialManagerOrbfall* tutorial = nullptr;

  // The lesson was finished before, so the scene opens with the settings panel.
  void TutorialDone() { store.Preload("orbfall_stut", 1); }

  // Loads (or loads again) the scene and runs its start.
  void Load() {
    h.Load("OrbfallGame");
    h.Frames(1);
    Bind();
  }
  void Bind() {
    manager = h.Get<Manager>();
    orbfall = h.Get<Manager_Orbfall>();
    finder = h.Get<MatchFinderOrbfall>();
    board = h.Get<Board_Orbfall>();
    prefs = h.Get<PlayerPrefsManager>();
    ui = h.Get<UI_Manager>();
    tutorial = h.Get<TutorialManagerOrbfall>();
  }

  // New game from the settings panel at a difficulty's start level; runs until the first
  // waiting ball is there.
  void NewGame(int level = 1) {
    h.Press("Settings_NewGameButton");
    h.Press("ChooseDifficultyButton_" + std::to_string(level));
    Settle();
  }

  bool Active(engine::GameObject* o) const { return o && o->ActiveInHierarchy(); }
  bool Active(const std::string& name) { return Active(h.Find(name)); }
  bool Interactable(engine::GameObject* o) const {
    return o && o->button && o->button->interactable;
  }

  // A chain and whatever follows it are done: a ball waits, or the game is over.
  bool Quiet() const {
    return orbfall->_movedBallsCount == 0 && finder->currentMatches.empty() &&
           !orbfall->isSettlingContinuedBoard && (orbfall->topBall || manager->_isGameOver);
  }
  void Settle(double maxSeconds = 40) {
    ASSERT_TRUE(h.RunUntil([&] { return Quiet(); }, maxSeconds)) << "the board did not settle";
    h.Frames(1);  // balls destroyed in the last pass leave at the end of the frame
  }
  // Drops the waiting ball into column x with a tap and runs until the board is quiet again.
  void Drop(int x) {
    ASSERT_TRUE(orbfall->topBall) << "no ball waits";
    int dropped = manager->_droppedItemCount;
    h.Tap({board->TilePosition(x, 4).x, 0});
    ASSERT_EQ(manager->_droppedItemCount, dropped + 1) << "column " << x << " took no drop";
    Settle();
  }
  // The column with the fewest balls in the field, leftmost first.
  int LowestColumn() const {
    int best = 0, bestHeight = 99;
    for (int x = 0; x < board->width; ++x) {
      int height = 0;
      for (int y = 1; y < board->height - 1; ++y) height += orbfall->BallAt(x, y) != nullptr;
      if (height < bestHeight) best = x, bestHeight = height;
    }
    return best;
  }

  // Markers on screen: the "LevelBall" objects not on their way out.
  int Markers() const {
    int n = 0;
    for (auto* o : h.engine.scene()->FindGameObjectsWithTag("LevelBall")) n += !o->IsDestroying();
    return n;
  }
  int BallsInRow(int y) const {
    int n = 0;
    for (int x = 0; x < board->width; ++x) n += orbfall->BallAt(x, y) != nullptr;
    return n;
  }

  // A ball in cell (x, y), in the grid and saved, as a running game has it.
  Ball* Place(int x, int y, int number, int crack = 0) {
    Ball* ball = orbfall->CreateBall(number, x, y);
    ball->crack = crack;
    if (number == 0) ball->ShowBallImage(crack);
    orbfall->boardBalls[x][y] = ball;
    prefs->SaveBallNumber(x, y, number);
    prefs->SaveBallCrack(x, y, crack);
    return ball;
  }
  // Places rows given top first; the last string is row `bottomRow`.
  void PlaceRows(const std::vector<std::string>& rows, int bottomRow = 1) {
    int y = bottomRow + static_cast<int>(rows.size()) - 1;
    for (const std::string& row : rows) {
      std::istringstream cells(row);
      std::string cell;
      for (int x = 0; cells >> cell; ++x) {
        if (cell == ".") continue;
        int crack = cell.size() > 2 && cell[1] == ':' ? cell[2] - '0' : 0;
        Place(x, y, cell[0] - '0', crack);
      }
      --y;
    }
  }
  // Replaces the waiting ball with one of this number.
  Ball* Wait(int number) {
    if (auto* old = orbfall->topBall.get()) h.scene().Destroy(&old->gameObject());
    orbfall->topBall = nullptr;
    Ball* ball = orbfall->CreateBall(number, 3, board->height - 1);
    orbfall->topBall = ball;
    prefs->SaveTopBall(3, 8, number);
    // The game goes on from the board, counts and waiting ball the test set up.
    const orbfall::rules::State shown = orbfall->RulesState();
    auto& rules = orbfall->rules;
    rules.board = shown.board;
    rules.waiting = shown.waiting;
    rules.score = shown.score;
    rules.level = shown.level;
    rules.levelBalls = shown.levelBalls;
    rules.bombCoins = shown.bombCoins;
    return ball;
  }

  static std::string CellText(int number, int crack) {
    if (number == 99) return ".";
    std::string text = std::to_string(number);
    if (number == 0 && crack > 0) text += ":" + std::to_string(crack);
    return text;
  }
  // Rows `top` down to `bottom` of the grid.
  std::vector<std::string> Grid(int top = 7, int bottom = 1) const {
    std::vector<std::string> rows;
    for (int y = top; y >= bottom; --y) {
      std::string row;
      for (int x = 0; x < board->width; ++x) {
        Ball* ball = orbfall->BallAt(x, y);
        row += (x ? " " : "") + (ball ? CellText(ball->number, ball->crack) : ".");
      }
      rows.push_back(row);
    }
    return rows;
  }

  int LogCount(const std::string& line) {
    int n = 0;
    for (const auto& l : h.engine.log().Lines()) n += l == line;
    return n;
  }
  // The texts of the pop-ups on screen (a replaced one is gone, though it stays to the frame's
  // end), joined by " | ".
  std::string PopUpText() {
    std::string out;
    for (auto* popUp : h.scene().FindGameObjectsWithTag("PopUp")) {
      if (popUp->IsDestroying()) continue;
      auto* text = TextInChildren(popUp);
      out += (out.empty() ? "" : " | ") + (text ? text->text : std::string("(no text)"));
    }
    return out.empty() ? "(no pop-up)" : out;
  }
  std::vector<std::string> Clips() {
    std::vector<std::string> clips;
    for (const auto& p : h.sound().Plays()) clips.push_back(p.clip);
    return clips;
  }
  bool Played(const std::string& clip) {
    auto clips = Clips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  // Keys written since the last call.
  std::set<std::string> TakeWritten() {
    std::set<std::string> keys(store.written.begin(), store.written.end());
    store.written.clear();
    return keys;
  }
};

class FlowFixture : public ::testing::Test, public OrbfallApp {
 protected:
  explicit FlowFixture(uint64_t seed = 1) : OrbfallApp(seed) {}
};

}  // namespace orbfall_flow_test
