/*
 * Translates key presses into the touch handlers of BoardColumn, so a key obeys the same input
 * checks as a finger. Update runs per frame: without a waiting ball it hides the cursor, without a
 * key it keeps a shown cursor over the ball, and otherwise it handles the bomb, then sideways
 * moves, then the drop.
 */
#include "games/orbfall/KeyboardPlay_Orbfall.h"

#include "engine/Engine.h"
#include "framework/KeyboardPlay.h"
#include "games/orbfall/Ball.h"
#include "games/orbfall/BoardColumn.h"
#include "games/orbfall/Board_Orbfall.h"
#include "games/orbfall/Manager_Orbfall.h"

void KeyboardPlay_Orbfall::Awake() {
  _board = scene().FindObjectOfType<Board_Orbfall>();
  _manager_Orbfall = scene().FindObjectOfType<Manager_Orbfall>();
  _cursor = scene().FindObjectOfType<KeyCursor>();
}

BoardColumn* KeyboardPlay_Orbfall::Column(int x) const {
  for (auto* object : scene().FindGameObjectsWithTag("BoardColumn"))
    if (auto* column = object->GetBehaviour<BoardColumn>(); column && column->boardX == x)
      return column;
  return nullptr;
}

void KeyboardPlay_Orbfall::Update() {
  using engine::Key;
  const engine::Input& input = engine().input();
  Ball* ball = _manager_Orbfall ? _manager_Orbfall->topBall.get() : nullptr;
  if (!ball || !_board) {
    if (_cursor) _cursor->Hide();
    return;
  }
  if (!input.AnyKeyPressed()) {
    // The cursor follows the waiting ball, wherever a finger put it.
    if (_cursor && _cursor->Shown())
      _cursor->Place(_board->TilePosition(ball->boardX, _board->height - 1), {0.78f, 0.78f});
    return;
  }
  if (input.KeyPressed(Key::B)) keyboard::PressButton(scene(), "bombBtn");
  int x = ball->boardX;
  if (input.KeyPressed(Key::Left)) x = std::max(0, x - 1);
  if (input.KeyPressed(Key::Right)) x = std::min(_board->width - 1, x + 1);
  bool moved = x != ball->boardX;
  if (moved)
    if (BoardColumn* column = Column(x)) column->OnPointerDown();
  // Reads ball->boardX again instead of using x, because a lesson may refuse the column and leave
  // the ball where it was. A press at the board's edge moves nothing but still shows the cursor.
  if (_cursor && (moved || input.KeyPressed(Key::Left) || input.KeyPressed(Key::Right)))
    _cursor->Place(_board->TilePosition(ball->boardX, _board->height - 1), {0.78f, 0.78f});
  if (input.KeyPressed(Key::Down) || input.KeyPressed(Key::Space) || input.KeyPressed(Key::Enter)) {
    if (BoardColumn* column = Column(ball->boardX)) {
      // Down and up together make a tap on the ball's own column.
      column->OnPointerDown();
      column->OnPointerUp();
    }
  }
}
