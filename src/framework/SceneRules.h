#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"

// Where the shared session, its panels and the themes behave differently per game scene. The
// framework sits below the games and never names one: each scene's data fills this record (the
// flags when the shared part is built, the hooks when it wires its game manager). The defaults
// are those of a plain board game with bombs, a tutorial and a saved board; an empty hook means
// the scene has no such part.
struct SceneRules {
  // How Manager.CountNullCells() counts the empty cells of the board.
  enum class EmptyCount {
    None,        // no count: always 0 (the bomb is offered by other means or not at all)
    GridCells,   // isCellEmpty over the playing rows 1 .. _board_YMax - 2 of every column
    BoardTiles,  // isTileEmpty over the objects tagged "BoardTile"
    GameCount,   // emptyTileCount, the game's own figure
  };
  EmptyCount emptyCount = EmptyCount::None;

  // --- what the session and its panels do ---------------------------------------------------
  // The game has bomb coins and its tutorial (the HUD shows the bomb buttons, the settings panel
  // its tutorial button).
  bool hasBombs = true;
  bool hasTutorial = true;
  // Settings_NewGameButton starts a new game at once (hiding the slider game-over panel) instead
  // of opening the difficulty panel.
  bool newGameStartsAtOnce = false;
  // Closing the settings panel over a finished game starts a new one at once; otherwise the
  // finished board stays with the clock stopped.
  bool restartWhenSettingsCloseAfterGameOver = false;
  // The board is not saved: the back key asks before it ends a running game.
  bool asksBeforeLeaving = false;
  // Closing the settings panel schedules the banner again.
  bool bannerAfterSettingsClose = true;
  // Losing or regaining the focus schedules the banner again after the old one is dropped.
  bool bannerAfterFocusChange = true;
  // A tap on the banner marks it clicked (Manager.isBannerAdClicked), so that it is not shown
  // again this game.
  bool bannerStaysHiddenAfterClick = false;
  // The board's tiles can hold a piece's colour: the themes repaint only the empty ones
  // (isTileEmpty, or tileShowsPlainSprite during the tutorial).
  bool tilesKeepPieceColour = false;

  // --- what the framework asks the scene's game ---------------------------------------------
  // A cell of the board grid holds no piece.
  std::function<bool(int x, int y)> isCellEmpty;
  // A board tile object holds no piece.
  std::function<bool(const engine::GameObject& tile)> isTileEmpty;
  // During the tutorial: the tile shows the board's plain tile sprite.
  std::function<bool(const engine::GameObject& tile)> tileShowsPlainSprite;
  // The game's own count of empty tiles.
  std::function<int()> emptyTileCount;
  // Whether the bomb button is offered with this many empty cells on the board as it shows now
  // (a chain still running shows its cells before the game's end of it). Empty: at most
  // Manager._nullCellsCountForBombCoinActive.
  std::function<bool(int emptyCells)> bombOffered;
  // Puts the offered pieces back to their start values, run when the game-over panel opens.
  std::function<void()> setBlocksToStartValues;
  // Paints the game's touch pad in the theme's button colour (and keeps it as its default).
  std::function<void(engine::Color)> paintTouchButton;
  // The picture the slider game-over panel shows as its reward (sprite and colour). False when
  // there is none.
  std::function<bool(std::string& sprite, engine::Color& color)> rewardPicture;
  // The continue the slider game-over panel hands its multiplier to, after the rewarded
  // interstitial was asked for.
  std::function<void(int xValue)> continueAfterSlider;
  // The running game's record as bytes (rules::Record), empty when it keeps none: kept as the
  // last finished game, and as the best one, when the game-over panel opens.
  std::function<std::string()> finishedRecord;
  // The gift bomb's coin reached the game (called as it is earned, for the game's record).
  std::function<void()> giftBombCoin;
};
