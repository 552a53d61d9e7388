/*
 * Holds the app's list of games and derives from it what other code asks for: lookups by name or
 * scene, save keys, achievements, scene registration and script text. The full list is built once,
 * on first use, and the plain list that the scene layer takes is copied from it, so a game added
 * to the first shows up in all the others. Both lists stay unchanged afterwards.
 */
#include "scenario/GameCatalogue.h"

#include <stdexcept>

#include "games/blockgame/GPGSIds_BlockGame.h"
#include "games/blockgame/SaveKeys_BlockGame.h"
#include "games/blockgame/SavedBoardText.h"
#include "games/blockstack/GPGSIds_BlockStack.h"
#include "games/dicemerge/GPGSIds_DiceMerge.h"
#include "games/dicemerge/SaveKeys_DiceMerge.h"
#include "games/dicemerge/SavedBoardText.h"
#include "games/orbfall/GPGSIds_Orbfall.h"
#include "games/orbfall/SaveKeys_Orbfall.h"
#include "games/orbfall/SavedBoardText.h"
#include "games/slidepuzzle/GPGSIds_SlidePuzzle.h"
#include "games/slidepuzzle/SaveKeys_SlidePuzzle.h"
#include "games/slidepuzzle/SavedBoardText.h"
#include "scenario/bots/BlockGameBot.h"
#include "scenario/bots/BlockStackBot.h"
#include "scenario/bots/DiceMergeBot.h"
#include "scenario/bots/OrbfallBot.h"
#include "scenario/bots/SlidePuzzleBot.h"
#include "scenes/BlockGameScene.h"
#include "scenes/BlockStackScene.h"
#include "scenes/DiceMergeScene.h"
#include "scenes/OrbfallScene.h"
#include "scenes/Scenes.h"
#include "scenes/SlidePuzzleScene.h"

namespace catalogue {

namespace {
using engine::Color;

// One entry per game, in menu order. A game that is not built yet leaves `build` and `bot`
// empty: its card says "Coming soon" and the bots refuse it.
std::vector<Game> MakeGames() {
  // The values after each GameInfo are positional and follow the fields of Game: bot, board
  // writer, save keys, services, achievements. The key and achievement tables are held as spans,
  // which do not copy, so they have to outlive the catalogue. Block Stack passes a null writer and
  // an empty span, as it has neither a saved board nor keys of its own.
  return {
      {GameInfo{.name = "orbfall",
                .scene = "OrbfallGame",
                .displayName = "Orbfall",
                .titleEntry = "GameOrbfall",
                .taglineEntry = "TaglineOrbfall",
                .prefix = "orbfall_",
                .accent = Color::Hex(0x6c63ff),
                .menuButton = "OrbfallButton",
                .preview = scenes::OrbfallPreview(),
                .build = scenes::BuildOrbfallGameScene},
       BotOf<bots::OrbfallBot>(), BoardOf(WriteOrbfallSavedBoard), savekeys::kOrbfall,
       gameservices::Orbfall, gameservices::kOrbfallAchievements},
      {GameInfo{.name = "blockgame",
                .scene = "BlockGame",
                .displayName = "Block Game",
                .titleEntry = "GameBlockGame",
                .taglineEntry = "TaglineBlockGame",
                .prefix = "blockgame_",
                .accent = Color::Hex(0x3bb2d0),
                .menuButton = "BlockGameButton",
                .preview = scenes::BlockGamePreview(),
                .build = scenes::BuildBlockGameScene},
       BotOf<bots::BlockGameBot>(),
       BoardOf([](engine::PreferenceStore& store, const std::string& prefix,
                  const std::vector<std::string>& rows, std::string& error) {
         // This writer also needs the number of piece shapes, so a lambda adapts it to the common
         // signature. The count is taken from the scene's own list at the time of the call, which
         // keeps the two from drifting apart.
         int pieces = static_cast<int>(scenes::BlockGamePieceShapes().size());
         return WriteBlockGameSavedBoard(store, prefix, rows, pieces, error);
       }),
       savekeys::kBlockGame, gameservices::BlockGame, gameservices::kBlockGameAchievements},
      {GameInfo{.name = "dicemerge",
                .scene = "DiceMerge",
                .displayName = "Dice Merge",
                .titleEntry = "GameDiceMerge",
                .taglineEntry = "TaglineDiceMerge",
                .prefix = "dicemerge_",
                .accent = Color::Hex(0xf7a23b),
                .menuButton = "DiceMergeButton",
                .preview = scenes::DiceMergePreview(),
                .build = scenes::BuildDiceMergeGameScene},
       BotOf<bots::DiceMergeBot>(), BoardOf(WriteDiceMergeSavedBoard), savekeys::kDiceMerge,
       gameservices::DiceMerge, gameservices::kDiceMergeAchievements},
      {GameInfo{.name = "slidepuzzle",
                .scene = "SlidePuzzle",
                .displayName = "Slide Puzzle",
                .titleEntry = "GameSlidePuzzle",
                .taglineEntry = "TaglineSlidePuzzle",
                .prefix = "slidepuzzle_",
                .accent = Color::Hex(0x4cc764),
                .menuButton = "SlideBlockButton",
                .preview = scenes::SlidePuzzlePreview(),
                .build = scenes::BuildSlidePuzzleGameScene},
       BotOf<bots::SlidePuzzleBot>(), BoardOf(WriteSlidePuzzleSavedBoard), savekeys::kSlidePuzzle,
       gameservices::SlidePuzzle, gameservices::kSlidePuzzleAchievements},
      {GameInfo{.name = "blockstack",
                .scene = "BlockStack",
                .displayName = "Block Stack",
                .titleEntry = "GameBlockStack",
                .taglineEntry = "TaglineBlockStack",
                .prefix = "blockstack_",
                .accent = Color::Hex(0xf25c54),
                .menuButton = "BlockStackButton",
                .preview = scenes::BlockStackPreview(),
                .build = scenes::BuildBlockStackScene},
       BotOf<bots::BlockStackBot>(),
       nullptr,
       {},
       gameservices::BlockStack,
       gameservices::kBlockStackAchievements},
  };
}
}  // namespace

// A static that is not changed after it is built: the pointers that Find and FindByScene return
// stay valid while the program runs.
const std::vector<Game>& Games() {
  static const std::vector<Game> games = MakeGames();
  return games;
}

// The match is exact and case-sensitive, on the short name and not on the display name.
const Game* Find(const std::string& name) {
  for (const Game& game : Games())
    if (game.name() == name) return &game;
  return nullptr;
}

const Game* FindByScene(const std::string& scene) {
  for (const Game& game : Games())
    if (game.scene() == scene) return &game;
  return nullptr;
}

std::vector<const savekeys::Key*> SaveKeys() {
  return SaveKeys(Games());
}

// Collects pointers to the tables' keys, not copies. Nothing is sorted or merged, so a key listed
// in two tables would come out twice.
std::vector<const savekeys::Key*> SaveKeys(const std::vector<Game>& games) {
  std::vector<const savekeys::Key*> keys(std::begin(savekeys::kShared),
                                         std::end(savekeys::kShared));
  for (const Game& game : games)
    keys.insert(keys.end(), game.saveKeys.begin(), game.saveKeys.end());
  return keys;
}

std::vector<std::string> Achievements() {
  // The ids are copied into strings, so the result does not depend on the tables.
  std::vector<std::string> ids;
  for (const Game& game : Games())
    ids.insert(ids.end(), game.achievements.begin(), game.achievements.end());
  return ids;
}

const std::vector<GameInfo>& Infos() {
  // Filled by a lambda called on the spot, so the copying happens on the first call and later
  // calls hand out the same list.
  static const std::vector<GameInfo> infos = [] {
    std::vector<GameInfo> list;
    for (const Game& game : Games()) list.push_back(game.info);
    return list;
  }();
  return infos;
}

// Searches the same list that it hands over, so the game and the list it comes with agree. An
// unknown name throws, since the result has no empty form to return.
GameEntry Entry(const std::string& name) {
  const GameInfo* game = FindGame(Infos(), name);
  if (!game) throw std::invalid_argument("no game named " + name + " in the catalogue");
  return {*game, Infos()};
}

void RegisterAll(engine::Engine& engine) {
  scenes::RegisterAll(engine, Infos());
}

std::vector<std::string> FuzzScenes() {
  // The menu is no game and has no entry in the catalogue, so it is put in by hand, ahead of the
  // games.
  std::vector<std::string> scenes{"Menu"};
  for (const Game& game : Games())
    if (game.Built()) scenes.push_back(game.scene());
  return scenes;
}

std::string ListText() {
  // The two flags are worked out separately, so a game can be listed as built without a bot.
  // Orbfall's line reads "orbfall OrbfallGame built bot".
  std::string out;
  for (const Game& game : Games())
    out += game.name() + " " + game.scene() + (game.Built() ? " built" : " planned") +
           (game.bot ? " bot" : " nobot") + "\n";
  return out;
}

}  // namespace catalogue
