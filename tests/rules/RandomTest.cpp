// The gameplay random source gives the draws the games were always played with: a table of
// draws taken with the standard library's distributions over the same generator, pinned here,
// and (with the library those were taken from) compared live over many spans.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/Random.h"
#include "rules/Random.h"

namespace {

struct Span {
  int a, b;
};
struct FloatSpan {
  float a, b;
};
constexpr Span kSpans[] = {
    {0, 6}, {1, 100}, {-5, 5}, {0, 0}, {10, 3}, {-2147483647 - 1, 2147483647}, {0, 99}, {1, 3}};
constexpr FloatSpan kFloatSpans[] = {{0, 1}, {-1, 1}, {2.5f, 2.5f}, {10, 0}, {0, 360}};

struct Pinned {
  uint64_t seed;
  int ints[16];      // the spans twice over
  float floats[10];  // the float spans twice over
  int after;         // Range(0, 1000000) after all of them
};

// Taken with std::uniform_int_distribution<int> / std::uniform_real_distribution<float> over
// std::mt19937_64 (libstdc++ of GCC 12), the way the games drew before.
const Pinned kPinned[] = {
    {1,
     {0, 14, -1, 0, 5, 1766769362, 47, 1, 3, 64, -5, 0, 9, -1195574267, 41, 1},
     {0x1.2ade92p-2f, 0x1.368394p-1f, 0x1.4p+1f, 0x1.2fbd74p+2f, 0x1.84b68p+6f, 0x1.24e826p-2f,
      0x1.fdeeep-2f, 0x1.4p+1f, 0x1.25332p+2f, 0x1.b8e8a8p+6f},
     321759},
    {42,
     {5, 64, 3, 0, 10, -1743463326, 57, 2, 1, 40, -5, 0, 8, 589862830, 82, 3},
     {0x1.81a5dcp-1f, -0x1.a27acp-4f, 0x1.4p+1f, 0x1.df434cp-2f, 0x1.74108p+4f, 0x1.7ec5c4p-1f,
      -0x1.67191p-1f, 0x1.4p+1f, 0x1.1029c2p+2f, 0x1.2022ap+5f},
     143914},
    {20270102,
     {3, 63, 3, 0, 3, -772435456, 15, 2, 3, 11, 5, 0, 5, 110069023, 81, 3},
     {0x1.46f0ccp-2f, -0x1.e0cddep-1f, 0x1.4p+1f, 0x1.0a7d46p+3f, 0x1.3dc5p+8f, 0x1.00b81ep-1f,
      -0x1.3873cp-3f, 0x1.4p+1f, 0x1.c2d2d8p+0f, 0x1.c85d4cp+5f},
     908441},
    {0xFFFFFFFFFFFFFFFFull,
     {0, 72, -5, 0, 10, 104813996, 28, 2, 0, 33, 4, 0, 4, 1513548984, 42, 1},
     {0x1.75e976p-2f, 0x1.8a8ea8p-1f, 0x1.4p+1f, 0x1.7d8b6ep+1f, 0x1.503a28p+6f, 0x1.6d76aep-3f,
      0x1.53d818p-1f, 0x1.4p+1f, 0x1.331b74p+1f, 0x1.d78f34p+6f},
     360085},
};

TEST(RulesRandom, GivesThePinnedDrawsOfEachSeed) {
  for (const Pinned& p : kPinned) {
    SCOPED_TRACE("seed " + std::to_string(p.seed));
    rules::Random r(p.seed);
    engine::Random e(p.seed);  // the engine's gameplay source is the same stream
    int i = 0;
    for (int round = 0; round < 2; ++round)
      for (const Span& s : kSpans) {
        EXPECT_EQ(r.Range(s.a, s.b), p.ints[i]) << "draw " << i;
        EXPECT_EQ(e.Range(s.a, s.b), p.ints[i]) << "draw " << i;
        ++i;
      }
    i = 0;
    for (int round = 0; round < 2; ++round)
      for (const FloatSpan& s : kFloatSpans) {
        EXPECT_EQ(r.RangeF(s.a, s.b), p.floats[i]) << "float draw " << i;
        EXPECT_EQ(e.RangeF(s.a, s.b), p.floats[i]) << "float draw " << i;
        ++i;
      }
    EXPECT_EQ(r.Range(0, 1000000), p.after);
    // 16 integer draws (one output each here) and 8 float draws (the equal span takes none).
    EXPECT_EQ(r.Draws(), 16u + 8u + 1u);
  }
}

TEST(RulesRandom, SkippingDrawsContinuesTheStreamWhereItWas) {
  rules::Random a(77);
  for (int i = 0; i < 100; ++i) a.Range(0, i % 7 == 0 ? 2147483647 : 6), a.RangeF(0, 1);
  rules::Random b(77);
  b.Skip(a.Draws());
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Range(-3, 1000), b.Range(-3, 1000));
  a.Seed(77);
  EXPECT_EQ(a.Draws(), 0u);
  EXPECT_EQ(a.Range(0, 99), rules::Random(77).Range(0, 99));
}

#ifdef __GLIBCXX__
// With the library the games were first played with, the written-out mappings agree with its
// distributions over many seeds and spans (rejections included: spans near 2^32).
TEST(RulesRandom, AgreesWithTheStandardDistributions) {
  const Span spans[] = {{0, 1},
                        {0, 6},
                        {-100, 100},
                        {0, 2147483647},
                        {-2147483647 - 1, 2147483647},
                        {-2147483647 - 1, 0},
                        {5, 5},
                        {1, 3}};
  for (uint64_t seed = 0; seed < 40; ++seed) {
    rules::Random r(seed);
    std::mt19937_64 gen(seed);
    for (int k = 0; k < 200; ++k) {
      const Span& s = spans[k % std::size(spans)];
      ASSERT_EQ(r.Range(s.a, s.b), std::uniform_int_distribution<int>(s.a, s.b)(gen))
          << "seed " << seed << " draw " << k;
      const float lo = static_cast<float>(k % 5) - 2.0f,
                  hi = lo + 0.5f * static_cast<float>(k % 9 + 1);
      ASSERT_EQ(r.RangeF(lo, hi), std::uniform_real_distribution<float>(lo, hi)(gen))
          << "seed " << seed << " float draw " << k;
    }
  }
}
#endif

}  // namespace
