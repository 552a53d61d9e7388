#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoardPosition.h"
#include "framework/TutorialSteps.h"

class TutorialManagerOrbfall;

// One step of the Orbfall lesson, filled in the scene data. The manager applies the fields in the
// order they are declared here; a field left at its default leaves its part of the screen as it
// is (every field has a default, so that a record names only what its step changes). What only
// one step does is a behaviour of the manager that the step names.
struct TutorialStepsOrbfall {
  // The focus markers the lesson makes: each kind has its template and its animation parameter
  // ("Focus_In", "Focus_Out", "Focus_Left", "Focus_Down").
  enum class Focus : uint8_t {
    ThreeCircle,
    OneCircle,
    LeftArrow1,
    LeftArrow2,
    DownArrow1,
    DownArrow2,
    DownArrow3,
    DownArrow4,
  };
  // What a step does with one marker, at a tile (column, row) of the board: create it (an arrow
  // with its number as label), show it again, move it, or hide it. Creating and showing start the
  // marker's animation.
  struct FocusMove {
    enum class Kind : uint8_t { Create, Show, Move, Hide };
    Kind kind;
    Focus focus;
    BoardPosition tile;
    std::string label{};
  };
  // The next waiting ball (0 is gray) and the only column that takes it; kNone: no ball waits
  // and no column takes a drop.
  struct WaitingBall {
    static constexpr int kNone = -1;
    int number = kNone;
    int column = kNone;
  };
  using Behaviour = void (TutorialManagerOrbfall::*)();

  // Runs before the fields (the lesson's set-up).
  Behaviour setUp = nullptr;
  // The entry of the "Tutorials" table to show; empty: the text stays.
  std::string stepText{};
  // Unset: the waiting ball stays as it was.
  std::optional<WaitingBall> waitingBall{};
  std::vector<FocusMove> focus{};
  tutorial::Show levelBallsHighlight = tutorial::Show::Keep;
  tutorial::Show levelImageHighlight = tutorial::Show::Keep;
  tutorial::Show bombCoinHighlight = tutorial::Show::Keep;
  // The last level-ball marker goes (the count of drops is left alone).
  bool removeLevelMarker = false;
  tutorial::Show innerPanel = tutorial::Show::Keep;
  tutorial::Show continueButton = tutorial::Show::Keep;
  // Manager._comboCount for the scripted pops below.
  std::optional<int> comboCount{};
  // Balls popped after 0.3 s (PoptheBallsCo), then balls cracked after 0.8 s (CracktheBallsCo).
  std::vector<BoardPosition> pops{};
  std::vector<BoardPosition> cracks{};
  // Runs after the fields.
  Behaviour then = nullptr;
};
