#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/PlayerPrefsManager.h"
#include "framework/Themes.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/BoardColumn.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"
#include "games/orbfall/MatchFinderOrbfall.h"
#include "scenario/GameCatalogue.h"
#include "scenes/OrbfallScene.h"
#include "services/ScriptedServices.h"
#include "support/SceneHarness.h"

namespace orbfall_test {

// The OrbfallGame scene as a bare board (no game flow), with boards written as text: one string
// per row, the top row first, cells separated by spaces. "." is an empty cell, "0" a gray ball
// ("0:2" one cracked twice), "1".."7" a numbered ball.
class OrbfallFixture : public ::testing::Test {
 protected:
  explicit OrbfallFixture(uint64_t seed = 1) : h(seed) {}

  // Declared before the harness so that they outlive its engine; attached by the tests that
  // need them.
  services::ScriptedServices services;
  testing_support::SceneHarness h;
  Manager* manager = nullptr;
  Manager_Orbfall* orbfall = nullptr;
  MatchFinderOrbfall* finder = nullptr;
  Board_Orbfall* board = nullptr;
  PlayerPrefsManager* prefs = nullptr;
  Themes* themes = nullptr;

  void SetUp() override {
    h.Register("OrbfallGame", [](engine::Scene& s) {
      scenes::OrbfallSceneOptions options;
      options.gameFlow = false;
      scenes::BuildOrbfallScene(s, catalogue::Entry("orbfall"), options);
    });
    h.Load("OrbfallGame");
    manager = h.Get<Manager>();
    orbfall = h.Get<Manager_Orbfall>();
    finder = h.Get<MatchFinderOrbfall>();
    board = h.Get<Board_Orbfall>();
    prefs = h.Get<PlayerPrefsManager>();
    themes = h.Get<Themes>();
    manager->Level = 1;
    manager->_isGamePlaying = true;
    manager->_isGameOver = false;
    h.HideIdlePrompt();
    // No best score is beaten here, so no "Best Score" message takes the place of the combo
    // pop-ups these tests look at.
    manager->bestScore = std::numeric_limits<int64_t>::max();
  }

  // A ball in cell (x, y), in the grid and in the save store as a loaded game has it.
  Ball* Place(int x, int y, int number, int crack = 0) {
    auto& object = h.scene().Instantiate(orbfall->balls[number], board->TilePosition(x, y),
                                         &board->gameObject());
    Ball* ball = object.GetBehaviour<Ball>();
    ball->boardX = x;
    ball->boardY = y;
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

  // A waiting ball over column 3.
  Ball* Wait(int number) {
    int top = board->height - 1;
    auto& object = h.scene().Instantiate(orbfall->balls[number], board->TilePosition(3, top),
                                         &board->gameObject());
    Ball* ball = object.GetBehaviour<Ball>();
    ball->boardX = 3;
    ball->boardY = top;
    orbfall->topBall = ball;
    return ball;
  }

  static std::string CellText(int number, int crack) {
    if (number == 99) return ".";
    std::string text = std::to_string(number);
    if (number == 0 && crack > 0) text += ":" + std::to_string(crack);
    return text;
  }

  // Rows `top` down to `bottom` of the grid, in the fixture's notation.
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

  // The same rows as the save store holds them.
  std::vector<std::string> SavedGrid(int top = 7, int bottom = 1) const {
    std::vector<std::string> rows;
    for (int y = top; y >= bottom; --y) {
      std::string row;
      for (int x = 0; x < board->width; ++x) {
        int number = prefs->LoadBallNumber(x, y);
        row += (x ? " " : "") + CellText(number, number == 0 ? prefs->LoadBallCrack(x, y) : 0);
      }
      rows.push_back(row);
    }
    return rows;
  }

  int ChainEnds() {
    int count = 0;
    for (const auto& line : h.engine.log().Lines()) count += line == "IsGameOver çalıştı";
    return count;
  }
  // Runs frames until the running chain reports a quiet board.
  void RunChain(double maxSeconds = 30) { RunChainFrom(ChainEnds(), maxSeconds); }
  void RunChainFrom(int before, double maxSeconds = 30) {
    ASSERT_TRUE(h.RunUntil([&] { return ChainEnds() > before; }, maxSeconds))
        << "the chain did not end";
    h.Frames(1);  // the destroyed balls leave at the end of the frame
  }
  void Evaluate() {
    int before = ChainEnds();
    finder->FindAllMatches();
    RunChainFrom(before);
  }
  // A tap on column x: the waiting ball moves there and drops.
  void TapColumn(int x) { h.Tap({board->TilePosition(x, 4).x, 0}); }

  int LogCount(const std::string& line) {
    int count = 0;
    for (const auto& l : h.engine.log().Lines()) count += l == line;
    return count;
  }
};

}  // namespace orbfall_test
