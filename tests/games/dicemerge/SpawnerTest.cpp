// The spawner: the offer rule (single dice or pairs, their values, the bomb die), the carried
// offer and its drop or return, and the quarter turn of a pair.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "games/dicemerge/DiceMergeFixture.h"

namespace dicemerge_test {
namespace {

// Checks how offers are built and how they leave the spawner, against a live board. The rule tests
// set a board and the counters behind the rule, then draw offers through MakeOffer in bulk, so a
// bad value has hundreds of chances to show and a rare one time to turn up. The movement tests
// instead put a known offer in place, carry or tap it, and compare the grid, the score and the
// spawner afterwards. Both kinds rely on the order of setup: board and counters first, offer
// second.
class SpawnerTest : public DiceMergeFixture {
 protected:
  struct Made {
    int count;
    std::vector<int> values;
  };
  // Makes one offer on the board as it stands and takes it away again.
  Made MakeOffer() {
    // The spawner still waiting is destroyed and a frame run before the next is made, so that
    // Spawner() below finds the new one. Nothing is dropped on the way, which lets a test repeat
    // this hundreds of times on one unchanged board.
    if (auto* old = Spawner()) h.scene().Destroy(&old->gameObject());
    h.Frames(1);
    TakeSessionValues(*manager, *game);
    game->CreateSpawnController();
    h.Frames(1);
    SpawnController_DiceMerge* spawner = Spawner();
    Made offer{spawner->spawnDiceCount, {}};
    for (auto& d : spawner->_spawnedDices) offer.values.push_back(d->_value);
    return offer;
  }
};

TEST_F(SpawnerTest, NoPairWithFewerThanThreeEmptyCellsThatHaveAnEmptyNeighbour) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    bool pairs;
  };
  // Both boards have three empty cells in the bottom row. In the first, the one at x = 3 lies
  // between 2 and 4 with a 2 above it, so just two cells have an empty neighbour; in the second
  // all three do.
  const Case cases[] = {
      {"two empty neighbours only",
       {"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", ". . 2 . 4"},
       false},
      {"three empty cells in a row",
       {"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", ". . . 3 4"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs again for each case, on top of the call gtest makes before the body, so the second
    // board does not build on the first.
    SetUp();
    manager->_droppedItemCount = 40;
    PlaceRows(c.board);
    int pairs = 0;
    // The comparison adds 1 for a pair and 0 for a single die. One pair in 200 fails the first
    // case and is enough for the second.
    for (int i = 0; i < 200; ++i) pairs += MakeOffer().count == 2;
    if (c.pairs)
      EXPECT_GT(pairs, 0);
    else
      EXPECT_EQ(pairs, 0);
  }
}

TEST_F(SpawnerTest, TheFirstOffersAreSingleOnesUntilThreeOnesMerge) {
  for (int i = 0; i < 60; ++i) {
    Made offer = MakeOffer();
    ASSERT_EQ(offer.count, 1) << "offer " << i;
    ASSERT_EQ(offer.values[0], 1) << "offer " << i;
  }
  // The 1 dropped at x = 2 completes a row of three ones, which merge into a 2. That raises the
  // highest merge to 2 and opens the value 2 to later offers.
  PlaceRows({". . . . .", ". . . . .", ". . . . .", ". . . . .", "1 1 . . ."});
  Drop({{{2, 0}, 1}});
  EXPECT_EQ(game->_maxMergedDiceNumber, 2);
  std::set<int> values;
  for (int i = 0; i < 60; ++i) values.insert(MakeOffer().values[0]);
  EXPECT_EQ(values, (std::set<int>{1, 2}));
}

TEST_F(SpawnerTest, OfferValuesFollowTheHighestMerge) {
  // From a highest merge of N - 1 on, the offer takes any value but the top one, and the top
  // value with a small chance; the second die of a pair never equals the first.
  game->_maxMergedDiceNumber = 6;
  manager->_droppedItemCount = 40;
  std::set<int> singles;
  int pairs = 0;
  // Pairs are only checked for unequal dice; the values are gathered from single offers, where
  // bomb dice can appear too. The large number of draws is there for the 7, which comes with a
  // small chance.
  for (int i = 0; i < 600; ++i) {
    Made offer = MakeOffer();
    if (offer.count == 2) {
      ++pairs;
      EXPECT_NE(offer.values[0], offer.values[1]);
    } else {
      singles.insert(offer.values[0]);
    }
  }
  EXPECT_GT(pairs, 0);
  EXPECT_EQ(singles.count(7), 1u) << "the top value comes now and then";
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(singles.count(v), 1u) << v;
  EXPECT_EQ(singles.count(Dice::kBombValue), 1u) << "bomb dice come once past the first offers";
}

TEST_F(SpawnerTest, BombDiceNeverComeBeforeTheFirstOffersOrInPairs) {
  game->_maxMergedDiceNumber = 6;
  manager->_droppedItemCount = 10;  // not above the count of first offers
  for (int i = 0; i < 400; ++i)
    for (int v : MakeOffer().values) ASSERT_NE(v, Dice::kBombValue) << "offer " << i;
  // One past the limit, single bomb dice are allowed, so the loop skips single offers and looks at
  // pairs alone.
  manager->_droppedItemCount = 11;
  for (int i = 0; i < 400; ++i) {
    Made offer = MakeOffer();
    if (offer.count != 2) continue;
    for (int v : offer.values) ASSERT_NE(v, Dice::kBombValue) << "offer " << i;
  }
}

TEST_F(SpawnerTest, AFullBoardCallsGameOverWhenTheNextOfferIsMade) {
  manager->bombCoin = 0;
  // Each row is the one above shifted by one, so no two neighbours are equal and the full board
  // holds no group to merge.
  PlaceRows({"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"});
  Made offer = MakeOffer();
  EXPECT_EQ(offer.count, 1) << "the offer is still made";
  EXPECT_TRUE(manager->_isGameOver);
  EXPECT_EQ(LogCount(" ............ Game Over ............ "), 1);
}

TEST_F(SpawnerTest, ACarriedDieDropsOnTheEmptyTileUnderIt) {
  Offer({3});
  Carry(Board_DiceMerge::TileWorldPosition(1, 2));
  // Grid() lists the top row first while y counts from the bottom, so y = 2 is index 4 - 2 = 2.
  EXPECT_EQ(Grid()[2], ". 3 . . .");
  EXPECT_EQ(prefs->LoadDiceNumber(1, 2), 3);
  EXPECT_EQ(manager->score, 3);
  EXPECT_EQ(manager->_droppedItemCount, 1);
  RunUntilOffer();
  EXPECT_NE(Spawner(), nullptr) << "the next offer";
}

TEST_F(SpawnerTest, AnOfferThatCannotGoDownReturnsToTheSpawner) {
  struct Case {
    const char* what;
    std::vector<int> offer;
    engine::Vec2 centre;
  };
  // A pair is carried by its centre, so with that centre on column 0 the first die hangs half a
  // cell off the left side.
  engine::Vec2 leftEdge = Board_DiceMerge::TileWorldPosition(0, 2);
  const Case cases[] = {
      {"a pair with one die off the board", {2, 4}, leftEdge},
      {"a die over an occupied tile", {2}, Board_DiceMerge::TileWorldPosition(3, 3)},
      {"a pair with one die over an occupied tile",
       {2, 4},
       Board_DiceMerge::TileWorldPosition(3, 3) + engine::Vec2{0.495f, 0}},
      {"a die released below the board", {2}, {0, -3.5f}},
  };
  // The 5 placed at (3, 3) is the obstacle. In the third case the centre sits half a cell to its
  // right, so the first die is over it and the second over the free tile (4, 3).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Place(3, 3, 5);
    std::vector<std::string> before = Grid();
    SpawnController_DiceMerge* spawner = Offer(c.offer);
    Carry(c.centre);
    EXPECT_EQ(Grid(), before);
    // Compares the pointer, so an equal offer made anew would not pass: the same spawner must
    // survive and be back at its resting place and full size.
    EXPECT_EQ(Spawner(), spawner) << "the offer stays";
    EXPECT_EQ(spawner->transform().localPosition, engine::Vec2(0, 0));
    EXPECT_EQ(spawner->transform().localScale, engine::Vec2(1, 1));
    ASSERT_EQ(spawner->_spawnedDices.size(), c.offer.size());
    for (auto& d : spawner->_spawnedDices) {
      EXPECT_EQ(d->gameObject().tag, "DiceSpawned");
      EXPECT_FALSE(d->IsOverBoard());
    }
    EXPECT_EQ(manager->score, 0);
    EXPECT_FALSE(game->_isDicesMoving);
  }
}

TEST_F(SpawnerTest, ATapTurnsAPairAQuarterTurnClockwise) {
  SpawnController_DiceMerge* spawner = Offer({2, 5});
  Dice* first = spawner->_spawnedDices[0].get();
  Dice* second = spawner->_spawnedDices[1].get();
  // Places run 1 left, 2 top, 3 right, 4 bottom. The first die starts on the left, so four turns
  // bring it round to 1 again, with the second always opposite.
  const int firstPlaces[] = {2, 3, 4, 1};
  const engine::Vec2 firstAt[] = {{0, 0.19f}, {0.19f, 0}, {0, -0.19f}, {-0.19f, 0}};
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn + 1));
    h.Tap(spawner->gameObject().WorldPosition() + engine::Vec2{-0.3f, 0});
    // The turn is animated, so positions are read only once the rotating flag has cleared.
    ASSERT_TRUE(h.RunUntil([&] { return !spawner->_isDicesRotating; }, 2));
    EXPECT_EQ(first->_spawnPosition, firstPlaces[turn]);
    EXPECT_NEAR(first->transform().localPosition.x, firstAt[turn].x, 1e-5);
    EXPECT_NEAR(first->transform().localPosition.y, firstAt[turn].y, 1e-5);
    EXPECT_NEAR(second->transform().localPosition.x, -firstAt[turn].x, 1e-5);
    EXPECT_NEAR(second->transform().localPosition.y, -firstAt[turn].y, 1e-5);
  }
  // A turned pair goes down as it shows: the first die above the second.
  h.Tap(spawner->gameObject().WorldPosition());
  ASSERT_TRUE(h.RunUntil([&] { return !spawner->_isDicesRotating; }, 2));
  // After the fifth turn the first die is on top. The centre is carried half a cell above (2, 2),
  // which puts the 2 at y = 3 and the 5 at y = 2.
  Carry(Board_DiceMerge::TileWorldPosition(2, 2) + engine::Vec2{0, 0.495f});
  EXPECT_EQ(Grid()[1], ". . 2 . .");
  EXPECT_EQ(Grid()[2], ". . 5 . .");
}

TEST_F(SpawnerTest, ATapOnASingleDieTriesADropWhereItStands) {
  SpawnController_DiceMerge* spawner = Offer({4});
  // A single die has nothing to turn, so the tap ends as a release at the spawner, off the board:
  // the offer stays and no drop is counted.
  h.Tap(spawner->gameObject().WorldPosition());
  h.Frames(2);
  EXPECT_EQ(Spawner(), spawner);
  EXPECT_EQ(manager->_droppedItemCount, 0);
}

TEST_F(SpawnerTest, NothingIsTakenWhileABlastRuns) {
  PlaceRows({". . . . .", ". . . . .", ". 1 2 3 .", ". 4 5 6 .", ". 1 2 3 ."});
  SpawnController_DiceMerge* spawner = Offer({2});
  // The blast is centred on the 5 with its eight neighbours around it. The target (4, 4) is empty
  // and outside that block, so only the running blast can keep the die from going down.
  Blast(2, 1);
  h.Frames(1);
  ASSERT_TRUE(game->IsBlasting());
  Carry(Board_DiceMerge::TileWorldPosition(4, 4));
  EXPECT_EQ(Spawner(), spawner);
  EXPECT_EQ(game->DiceAt(4, 4), nullptr);
}

}  // namespace
}  // namespace dicemerge_test
