// The bottom-row generator: the decisions of a row from given draws (the ranges asked for and
// what each answer gives), the placing of gaps and blocks in the preview row, and a check of
// many random rows.
#include <deque>
#include <iostream>
#include <random>

#include "games/slidepuzzle/SlidePuzzleFixture.h"
#include "games/slidepuzzle/rules/Rules.h"

namespace slidepuzzle_test {
namespace {

using Plan = slidepuzzle::rules::RowPlan;

// Answers the generator's draws from a list, checking that each draw asks for the range the
// list expects: {a, b, answer}.
struct ScriptedDraws {
  struct Draw {
    int a, b, answer;
  };
  std::deque<Draw> script;
  std::vector<std::string> errors;
  // Mismatches are collected instead of failing here, so the plan can run to its end and the test
  // reports them together. A draw beyond the script gets the lower bound, which is a valid answer
  // for the range asked.
  int operator()(int a, int b) {
    if (script.empty()) {
      errors.push_back("unexpected draw " + std::to_string(a) + ".." + std::to_string(b));
      return a;
    }
    Draw d = script.front();
    script.pop_front();
    if (d.a != a || d.b != b)
      errors.push_back("draw " + std::to_string(a) + ".." + std::to_string(b) + ", expected " +
                       std::to_string(d.a) + ".." + std::to_string(d.b));
    return d.answer;
  }
};

// The draws are passed by reference, so the caller can see afterwards which errors were noted and
// which answers were left unused. With two templates per width, the template choice shows up in
// the scripts as a draw from 0 to 1.
Plan PlanWith(int z, ScriptedDraws& draws, int templatesPerWidth = 2) {
  return slidepuzzle::rules::PlanRow(
      z, 8, [&](int a, int b) { return draws(a, b); }, [=](int) { return templatesPerWidth; });
}

std::vector<int> Widths(const Plan& plan) {
  std::vector<int> widths;
  for (auto [w, index] : plan.blocks) widths.push_back(w);
  return widths;
}

TEST(RowGenerator, DecidesFromTheDrawsAsTheTablesSay) {
  using G = std::vector<int>;
  // The draws follow the order of the decisions: number of gaps where it is not fixed, gap widths,
  // gap places, then width and template of the blocks. In the first case a gap of 3 leaves only 1
  // for the second, so that width is not drawn. The second place repeats 0 and is drawn again as
  // 2. The block draw 80 means width 3, which would leave one of four cells, so the block becomes
  // a 4.
  struct Case {
    const char* what;
    int z;
    // The block width comes from the 0 to 99 table while at least four cells are left; with two or
    // three left it is drawn directly. A last single cell needs no width draw, only a template, as
    // in the case that ends in {4, 1}.
    std::vector<ScriptedDraws::Draw> draws;
    G gapWidths, gapPlaces, blockWidths;
  } cases[] = {
      {"z 1: two gaps 3 + 1, a drawn 3 of four cells left becomes one 4-block",
       1,
       {{1, 3, 3}, {0, 2, 0}, {0, 2, 0}, {0, 2, 2}, {0, 99, 80}, {0, 1, 1}},
       {3, 1},
       {0, 2},
       {4}},
      {"four left, a drawn 4",
       1,
       {{1, 3, 1}, {1, 3, 3}, {0, 2, 1}, {0, 2, 2}, {0, 99, 95}, {0, 1, 0}},
       {1, 3},
       {1, 2},
       {4}},
      {"four left, a drawn 2 is followed by a widened 2",
       1,
       {{1, 3, 2}, {1, 2, 2}, {0, 2, 2}, {0, 2, 0}, {0, 99, 60}, {0, 1, 0}, {1, 2, 1}, {0, 1, 1}},
       {2, 2},
       {2, 0},
       {2, 2}},
      {"four left, a drawn 1 then 1 then 1 + 1 of the last two",
       1,
       {{1, 3, 2},
        {1, 2, 2},
        {0, 2, 0},
        {0, 2, 1},
        {0, 99, 10},
        {0, 1, 0},
        {1, 3, 1},
        {0, 1, 0},
        {1, 2, 2},
        {0, 1, 1}},
       {2, 2},
       {0, 1},
       {1, 1, 2}},
      {"four left, a drawn 1 then 2 of three widened to 3",
       1,
       {{1, 3, 2}, {1, 2, 2}, {0, 2, 0}, {0, 2, 1}, {0, 99, 10}, {0, 1, 0}, {1, 3, 2}, {0, 1, 1}},
       {2, 2},
       {0, 1},
       {1, 3}},
      {"z 30: of three left only 2 or 3 is drawn, and 2 is widened",
       30,
       {{0, 99, 39},
        {1, 3, 2},
        {1, 2, 2},
        {0, 2, 0},
        {0, 2, 1},
        {0, 99, 0},
        {0, 1, 0},
        {2, 3, 2},
        {0, 1, 0}},
       {2, 2},
       {0, 1},
       {1, 3}},
      {"z 30 with r 40: one gap",
       30,
       {{0, 99, 40}, {1, 4, 4}, {0, 2, 1}, {0, 99, 99}, {0, 1, 0}},
       {4},
       {1},
       {4}},
      {"a 4 that leaves one cell is not widened; the last cell is a single block",
       1,
       {{1, 3, 2}, {1, 2, 1}, {0, 2, 0}, {0, 2, 0}, {0, 2, 2}, {0, 99, 95}, {0, 1, 0}, {0, 1, 1}},
       {2, 1},
       {0, 2},
       {4, 1}},
      {"z 10 to 24: one or two gaps drawn",
       12,
       {{1, 2, 1}, {1, 4, 1}, {0, 2, 2}, {0, 99, 90}, {0, 1, 0}, {1, 3, 3}, {0, 1, 0}},
       {1},
       {2},
       {4, 3}},
      {"z 50: a single gap's width from its table (d 55 is width 3)",
       55,
       {{0, 99, 99}, {0, 99, 55}, {0, 2, 0}, {0, 99, 70}, {0, 1, 0}, {0, 1, 1}},
       {3},
       {0},
       {4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDraws draws;
    draws.script.assign(c.draws.begin(), c.draws.end());
    Plan plan = PlanWith(c.z, draws);
    EXPECT_TRUE(draws.errors.empty()) << ::testing::PrintToString(draws.errors);
    // Leftover answers mean that the generator skipped a decision, which the error list alone
    // would not show.
    EXPECT_TRUE(draws.script.empty()) << draws.script.size() << " draws left over";
    G widths, places;
    for (const slidepuzzle::rules::Gap& g : plan.gaps) {
      widths.push_back(g.cellCount);
      places.push_back(static_cast<int>(g.position));
    }
    EXPECT_EQ(widths, c.gapWidths);
    EXPECT_EQ(places, c.gapPlaces);
    EXPECT_EQ(Widths(plan), c.blockWidths);
  }
}

TEST(RowGenerator, TablesAtTheirBandEdges) {
  namespace C = slidepuzzle::rules;
  // A draw under the threshold gives two gaps: at z 30 the value is 40, so 39 gives two and 40
  // gives one. Both ends of a band are listed, so a shifted edge is caught.
  struct Threshold {
    int z, below;
  } thresholds[] = {{25, 45}, {29, 45}, {30, 40}, {39, 40}, {40, 35}, {49, 35},  {50, 30},
                    {69, 30}, {70, 25}, {89, 25}, {90, 20}, {99, 20}, {100, 18}, {500, 18}};
  for (auto t : thresholds) EXPECT_EQ(C::TwoGapThreshold(t.z), t.below) << "z " << t.z;
  // Here d is the 0 to 99 draw. Neighbouring entries sit on both sides of a limit: at z 50 a gap
  // draw of 29 gives width 1 and 30 gives width 2. The same draw can change its meaning with z, as
  // a block draw of 60 is width 2 at z 1 but width 4 at z 90.
  struct Width {
    int z, d, width;
  } gaps[] = {{50, 29, 1}, {50, 30, 2},  {59, 54, 2},  {59, 55, 3}, {60, 64, 2}, {69, 84, 3},
              {70, 34, 1}, {79, 85, 4},  {80, 39, 1},  {89, 74, 2}, {90, 44, 1}, {99, 79, 2},
              {99, 89, 3}, {100, 84, 2}, {100, 94, 3}, {100, 95, 4}},
    blocks[] = {{9, 49, 1},  {9, 50, 2},  {9, 89, 3},  {9, 90, 4},  {10, 44, 1}, {19, 45, 2},
                {20, 24, 1}, {24, 59, 2}, {24, 79, 3}, {25, 19, 1}, {29, 49, 2}, {30, 14, 1},
                {34, 39, 2}, {34, 69, 3}, {35, 34, 2}, {39, 64, 3}, {40, 19, 1}, {44, 39, 2},
                {45, 14, 1}, {49, 59, 3}, {50, 29, 2}, {54, 59, 3}, {55, 9, 1},  {55, 19, 2},
                {90, 59, 3}, {90, 60, 4}};
  for (auto w : gaps) EXPECT_EQ(C::SingleGapWidth(w.z, w.d), w.width) << w.z << " " << w.d;
  for (auto w : blocks) EXPECT_EQ(C::BlockWidth(w.z, w.d), w.width) << w.z << " " << w.d;
}

TEST(RowGenerator, AtZOneEveryRowHasTwoGapsThatFitTogether) {
  std::mt19937 gen(2024);
  std::cout << "seed 2024\n";
  for (int row = 0; row < 2000; ++row) {
    Plan plan = slidepuzzle::rules::PlanRow(
        1, 8, [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); },
        [](int) { return 2; });
    // This must stop the test on failure, because the lines below index both gaps.
    ASSERT_EQ(plan.gaps.size(), 2u);
    int a = plan.gaps[0].cellCount, b = plan.gaps[1].cellCount;
    // The allowed pairs are those whose sum is at most 4, so at least four of the eight cells
    // remain for blocks.
    EXPECT_TRUE((a == 1 && b >= 1 && b <= 3) || (a == 2 && b >= 1 && b <= 2) || (a == 3 && b == 1))
        << a << " + " << b;
    // Two gaps in the same place would merge into one wider gap, so a repeated place has to be
    // drawn again.
    EXPECT_NE(plan.gaps[0].position, plan.gaps[1].position);
  }
}

class RowPlacing : public SlidePuzzleFixture {
 protected:
  // Fills the two lists that the spawn step reads and calls it directly, so a test chooses the
  // gaps and widths itself and no random plan is involved. The first template of a width is
  // enough, because only the width affects the placing.
  void Build(std::vector<SpaceBlock> gaps, std::vector<int> widths) {
    controller->_spaceBlocks = gaps;
    controller->_blockList.clear();
    for (int w : widths) controller->_blockList.push_back((*game->TemplatesOfWidth(w))[0]);
    controller->SpawnRandomBlocksOnTheBottom();
  }
};

TEST_F(RowPlacing, GapsGoAtTheLeftAfterTheFirstBlockOrAtTheRight) {
  using P = SpaceBlockPosition;
  // In the row text a digit starts a block, dashes continue it and dots are free cells. Gaps and
  // widths add up to 8 in these cases. For example, 2, 1 and 2 with a middle gap of 2 and a right
  // gap of 1 give 2-..12-. because the middle gap follows the first block only.
  struct Case {
    std::vector<SpaceBlock> gaps;
    std::vector<int> widths;
    const char* row;
  } cases[] = {
      {{{2, P::Basta}}, {3, 3}, "..3--3--"},
      {{{1, P::Ortada}}, {3, 4}, "3--.4---"},
      {{{1, P::Basta}, {2, P::Ortada}}, {1, 4}, ".1..4---"},
      {{{2, P::Ortada}, {1, P::Sonda}}, {2, 1, 2}, "2-..12-."},
      {{{3, P::Ortada}}, {3, 2}, "3--...2-"},
      {{{2, P::Ortada}, {2, P::Sonda}}, {4}, "4---...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Bare();
    for (auto* b : h.scene().FindObjectsOfType<BlockSP>()) h.scene().Destroy(&b->gameObject());
    h.Frames(1);
    // The saved preview row is emptied as well, so that the SavedGrid comparison below sees only
    // what this case wrote.
    for (int x = 0; x < 8; ++x) prefs->SaveBlockSP({x, 0}, 99, 99);
    Build(c.gaps, c.widths);
    EXPECT_EQ(Grid(0, 0), std::vector<std::string>{c.row});
    EXPECT_EQ(SavedGrid(0, 0), std::vector<std::string>{c.row});
    // Spawning uses up both lists; entries left behind would be mixed into the next row.
    EXPECT_TRUE(controller->_spaceBlocks.empty());
    EXPECT_TRUE(controller->_blockList.empty());
    for (int x = 0; x < 8; ++x) {
      // A preview block is registered in the block grid but not in the occupancy map. Code that
      // asks only for occupied cells therefore does not see it until the row is raised.
      EXPECT_FALSE(controller->CellAt(x, 0)) << "preview blocks occupy no cell";
      if (BlockSP* b = controller->BlockAt(x, 0)) {
        EXPECT_FLOAT_EQ(b->transform().localScale.y, 0.4f);
        EXPECT_FALSE(b->gameObject().collider->enabled);
        EXPECT_EQ(b->gameObject().name, "Block_x" + std::to_string(b->_cellCount));
      }
    }
  }
}

// A block in row 0 makes the whole preparation a no-op. The two lists are filled beforehand to
// show that they are neither used up nor replaced while the row waits.
TEST_F(RowPlacing, NothingIsBuiltWhileThePreviewRowWaits) {
  PlaceRows({".2-....."}, 0);
  controller->_spaceBlocks = {{3, SpaceBlockPosition::Sonda}};
  controller->_blockList = {game->_blocks1xList[0]};
  controller->PrepareRandomBlockForTheBottom();
  EXPECT_EQ(Grid(0, 0), std::vector<std::string>{".2-....."});
  EXPECT_EQ(controller->_spaceBlocks.size(), 1u);
  EXPECT_EQ(controller->_blockList.size(), 1u);
}

TEST_F(RowPlacing, EveryBuiltRowLeavesAGapAndUsesWidthsOneToFour) {
  const uint64_t seed = 77;
  std::cout << "seed " << seed << "\n";
  // Two generators share the seed: the engine's makes the rows, and the local one picks the
  // difficulty. The seed is printed so that a failing run can be repeated.
  h.engine.random().Seed(seed);
  std::mt19937 pick(static_cast<uint32_t>(seed));
  for (int row = 0; row < 600; ++row) {
    // The range up to 260 reaches well past 100, where the last listed threshold band begins.
    controller->_zorlukLevel = std::uniform_int_distribution<int>(1, 260)(pick);
    SCOPED_TRACE("row " + std::to_string(row) + " at z " +
                 std::to_string(controller->_zorlukLevel));
    controller->PrepareRandomBlockForTheBottom();
    int covered = 0;
    for (int x = 0; x < 8; ++x)
      if (BlockSP* b = controller->BlockAt(x, 0)) {
        ASSERT_GE(b->_cellCount, 1);
        ASSERT_LE(b->_cellCount, 4);
        ASSERT_LE(x + b->_cellCount, 8);
        int templates = static_cast<int>(game->TemplatesOfWidth(b->_cellCount)->size());
        // The index must lie within the template list of the block's own width, since each width
        // has its own list.
        EXPECT_TRUE(b->_blockIndex >= 0 && b->_blockIndex < templates) << b->_blockIndex;
        covered += b->_cellCount;
      }
    // At least one free cell keeps the new row from being full on arrival, and the upper limit of
    // 4 is the largest total the gaps may have.
    EXPECT_GE(8 - covered, 1) << Grid(0, 0)[0];
    EXPECT_LE(8 - covered, 4) << Grid(0, 0)[0];
    ExpectConsistent(false);
    // The row has to be removed before the next round. Otherwise the preparation would find it
    // waiting, build nothing, and the same row would be checked 600 times.
    for (int x = 0; x < 8; ++x)
      if (BlockSP* b = controller->BlockAt(x, 0)) {
        controller->SetBlockAt(x, 0, nullptr);
        h.scene().Destroy(&b->gameObject());
      }
    h.Frames(1);
  }
}

}  // namespace
}  // namespace slidepuzzle_test
