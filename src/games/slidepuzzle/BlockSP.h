#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/BoardPosition.h"
#include "games/slidepuzzle/SpaceBlock.h"

class Manager;
class PlayerPrefsManager;
class AudioManager;
class Board_SlidePuzzle;
class BlocksController_SlidePuzzle;
class TutorialManager_SlidePuzzle;

// One horizontal block of one to four cells. The player holds it and slides it cell by cell
// inside its row; the controller lets it fall, raises it with its row and removes it when its row
// pops. Its object stands on the tile of its root (leftmost) cell.
class BlockSP : public engine::Behaviour {
 public:
  // --- from the template ----------------------------------------------------------------------
  int _cellCount = 1;
  engine::Template destroyEffect;
  // The single-cell template the hammer splits this block into.
  BlockTemplateSP rootblock;
  float _blockSpeedDownUp = 20;
  // The sorting layer a held block's shadow and a tutorial target copy are drawn on.
  int _ballsLayer = 2;

  BoardPosition position;
  // The root cell when the finger went down.
  BoardPosition firstPosition;
  int _blockIndex = 0;
  engine::Vec2 firstTouchPosition;
  engine::Vec2 finalTouchPosition;
  bool _isBlockMoving = false;
  bool _isBlockDragging = false;
  bool _isThisTutorialBlock = false;
  engine::GameObject* hammer = nullptr;
  engine::Ref<engine::GameObject> _blockShodow;

  Manager* _manager = nullptr;
  PlayerPrefsManager* _playerPrefsManager = nullptr;
  AudioManager* _audioManager = nullptr;
  Board_SlidePuzzle* _board = nullptr;
  BlocksController_SlidePuzzle* _blocksController = nullptr;
  TutorialManager_SlidePuzzle* _tutorialManager = nullptr;

  void Awake() override;

  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;
  // The dump lists a block with its width, its root cell and its template's index.
  void DumpValues(std::vector<std::pair<std::string, int>>& out) const override;

  // One drag step; `value` is the finger's horizontal travel since the reference point.
  void MoveBlockToNearCell(float value);
  // Animated vertical moves to a world point, counted in the controller's _movingBlockCount.
  void MoveBlokToDown(engine::Vec2 target);
  void MoveBlokToUp(engine::Vec2 target);
  void DestroyBlock(bool _isAudioPlay);
  void HammerHit();
  void HammerHitDestroyBlock();

  // Preview blocks (row 0) and copies (shadows, targets) take no touch.
  void SetTouchable(bool touchable);
  // Full height in the play rows, 40 % in the preview row.
  void SetFullHeight(bool full);
  // Every sprite of the block at this alpha (shadows and tutorial targets).
  static void SetAlpha(engine::GameObject& object, float alpha);
  static void SetLayer(engine::GameObject& object, int layer);
  void SnapTo(BoardPosition cell);
  // A see-through copy of the block's sprites at its place, under its parent, on the layer of
  // shadows; it takes no touch.
  engine::GameObject& CopyLook(const std::string& name, float alpha);

 private:
  engine::Routine MoveVerticalCo(engine::Vec2 target, bool down);
  void ShowColumns(BoardPosition at, bool show);
  void SetCells(BoardPosition at, bool value);
  engine::Vec2 PointerWorld() const;
  bool IsTutorialTarget() const;
};
