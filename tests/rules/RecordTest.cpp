// The record of a game as bytes: what is written reads back the same, stays small, and damaged,
// cut, foreign or newer bytes are refused with a reason and leave the record untouched.
#include <gtest/gtest.h>

#include "rules/Record.h"
#include "rules/Registry.h"
#include "rules/Start.h"

namespace {

// Builds a record whose fields would show a loss on the way to bytes and back: a seed with all 64
// bits set, an extra number beyond 32 bits and a state with a zero byte inside. The argument
// counts entries, not moves, since some of them are events.
rules::Record Sample(int moves) {
  rules::Record r;
  r.game = "orbfall";
  r.rulesVersion = 1;
  r.start.level = 12;
  r.start.rush = true;
  r.start.seed = 0xFFFFFFFFFFFFFFFFull;
  r.start.draws = 3456;
  r.start.coins = 250;
  r.start.extra = {-1, 0, 1LL << 40};
  // The explicit length of 10 keeps the zero byte and the text after it; without it the string
  // would end after "board".
  r.start.state = std::string("board\0text", 10);
  // The entries at index 49, 99 and so on are events, so 120 entries hold 118 moves and 2 events.
  for (int i = 0; i < moves; ++i)
    r.entries.push_back(i % 50 == 49 ? rules::Entry::Event({2, 100}) : rules::Entry::Move({i % 7}));
  return r;
}

TEST(Record, ReadsBackWhatItWroteAndStaysSmall) {
  // No entries, a single one and many: the empty record must read back like the others.
  for (int moves : {0, 1, 1000}) {
    rules::Record r = Sample(moves);
    std::string bytes = r.Encode();
    rules::Record back;
    std::string error;
    ASSERT_TRUE(rules::Record::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back, r);
    // Moves() leaves the events out: of 1000 entries 20 are events, so 980 remain; of a single
    // entry none is.
    EXPECT_EQ(back.Moves(), moves - moves / 50);
    // The text form must give back the identical bytes, not just an equal record.
    std::string text = rules::Record::ToText(bytes), again;
    ASSERT_TRUE(rules::Record::FromText(text, again));
    EXPECT_EQ(again, bytes);
  }
  EXPECT_LT(Sample(1000).Encode().size(), 8u * 1024);
  // A move of one small number takes two bytes.
  EXPECT_EQ(Sample(2).Encode().size() - Sample(1).Encode().size(), 2u);
}

// The resumed entry every game writes alike: its tag, the seed (all 64 bits) and the draws taken.
TEST(Record, AResumedEntryHoldsTheSessionsSeedAndDrawsAndRefusesOtherShapes) {
  // This seed has its top bit set, so as a signed entry number it is negative. It must come back
  // unchanged through the cast both ways.
  const rules::Entry entry = rules::ResumedEntry(3, 0xFEDCBA9876543210ull, 4321);
  EXPECT_EQ(entry, rules::Entry::Event({3, static_cast<int64_t>(0xFEDCBA9876543210ull), 4321}));
  uint64_t seed = 0, draws = 0;
  ASSERT_TRUE(rules::ReadResumed(entry, seed, draws));
  EXPECT_EQ(seed, 0xFEDCBA9876543210ull);
  EXPECT_EQ(draws, 4321u);
  // In turn: a move with fitting numbers, an event one number short, an event one number too long,
  // and an event whose count of draws is negative.
  for (const rules::Entry& other :
       {rules::Entry::Move({3, 1, 2}), rules::Entry::Event({3, 1}),
        rules::Entry::Event({3, 1, 2, 0}), rules::Entry::Event({3, 1, -1})})
    EXPECT_FALSE(rules::ReadResumed(other, seed, draws));
}

// The start checks Block Game's and Dice Merge's records share: each fault with its reason.
TEST(Record, AStartTheAppNeverWritesIsRefusedWithItsReason) {
  // An empty reason marks a start that must be accepted; for the others the whole text has to
  // match.
  struct Case {
    int level;
    int64_t coins;
    uint64_t draws;
    const char* why;
  } cases[] = {
      {1, 0, 0, ""},
      {1000000, INT32_MAX, 500, ""},
      {0, 0, 0, "its level 0 is none"},
      {1000001, 0, 0, "its level 1000001 is none"},
      {3, -1, 0, "its bomb coins are out of range"},
      {3, int64_t{INT32_MAX} + 1, 0, "its bomb coins are out of range"},
      {3, 0, 501, "it starts 501 draws into its random stream, further than any game goes"},
  };
  // The limit of 500 draws is the caller's, passed in below, and is itself still allowed: 500
  // passes and 501 does not. The level is tried in the same way on both sides of its ends, 1 and
  // 1000000.
  for (const Case& c : cases) {
    rules::Start start;
    start.level = c.level;
    start.coins = c.coins;
    start.draws = c.draws;
    std::string why;
    // The first character of an empty reason is zero, so the comparison is true just for the sound
    // starts. For those the reason must also stay empty.
    EXPECT_EQ(rules::StartIsSound(start, 500, "bomb coins", &why), *c.why == 0) << c.why;
    EXPECT_EQ(why, c.why);
  }
}

TEST(Record, RefusesDamagedCutForeignAndNewerBytesWithAReason) {
  const rules::Record original = Sample(120);
  const std::string bytes = original.Encode();
  // Decodes into a record that already holds other contents, so that a partly written result would
  // differ from the copy taken before. It returns the reason for the caller to compare, which is
  // why it uses EXPECT: ASSERT cannot be used in a function that returns a value.
  auto refused = [](std::string_view b, std::string_view game = {}) {
    rules::Record r = Sample(3);
    const rules::Record before = r;
    std::string error;
    bool ok = rules::Record::Decode(b, r, error, game);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r, before) << "a refused record must leave the one read into as it was";
    return error;
  };
  EXPECT_EQ(refused(""), "the file is empty, not a game record");
  EXPECT_EQ(refused("{\"level\": 3}"), "this is not a game record (it does not begin like one)");
  EXPECT_EQ(refused(bytes.substr(0, 5)), "the record is cut short (5 bytes, not even its header)");
  // With the header present the reason can name the full length as well as the bytes that are
  // there.
  EXPECT_EQ(refused(bytes.substr(0, 100)),
            "the record is cut short (100 of its " + std::to_string(bytes.size()) + " bytes)");
  EXPECT_EQ(refused(bytes + "x"), "the record is damaged (1 bytes after its end)");
  EXPECT_EQ(refused(bytes, "blockgame"), "this is a record of 'orbfall', not of 'blockgame'");
  std::string newer = bytes;
  // Just this byte changes, and the reason must still speak of the version and not of damage.
  newer[4] = 2;  // the format version
  EXPECT_EQ(refused(newer),
            "the record was written by a newer version of the app (record format 2; this version "
            "reads format 1)");
  // Every cut and every flipped bit is refused; none reads as a record.
  for (size_t n = 0; n < bytes.size(); ++n) refused(bytes.substr(0, n));
  for (size_t at = 0; at < bytes.size(); ++at)
    for (int bit = 0; bit < 8; ++bit) {
      // A fresh copy for each flip keeps the faults single, so none can cancel another out.
      std::string flipped = bytes;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      std::string error = refused(flipped);
      // A flip within the first nine bytes may be refused for another reason, so there the test
      // asks just for a refusal.
      if (at >= 9) {  // past the header: the checksum finds it
        EXPECT_EQ(error, "the record is damaged (its checksum does not match its bytes)");
      }
    }
  // The first text has a space and an exclamation mark, which base64 does not use; the second goes
  // on after its padding.
  std::string bytesBack;
  EXPECT_FALSE(rules::Record::FromText("not base64!", bytesBack));
  EXPECT_FALSE(rules::Record::FromText("QQ=A", bytesBack));
}

// A game of counting: each move adds its number to the score, below 10; 5 moves reach a level.
rules::ReplayResult CountReplay(const rules::Record& record) {
  rules::ReplayResult r;
  r.level = record.start.level;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    const rules::Entry& e = record.entries[i];
    // An event scores but is not counted as a move, so it neither moves the level on nor shifts
    // the number of a later refused move.
    if (e.event) {
      r.score += 1000;
      continue;
    }
    // The refusal holds two positions: the index among all entries, from 0, and the number of the
    // move, from 1. They drift apart when events come before it.
    if (e[0] < 0 || e[0] >= 10) {
      r.refused = static_cast<long>(i);
      r.refusedMove = r.moves + 1;
      r.why = "there is no number " + std::to_string(e[0]);
      return r;
    }
    r.score += e[0];
    // The count goes up before the test, so the level rises with the fifth move, the tenth and so
    // on.
    if (++r.moves % 5 == 0) ++r.level;
  }
  return r;
}

TEST(Record, CheckPlaysARecordThroughItsGamesRules) {
  rules::RegisterRules({"count", 3, &CountReplay});
  rules::Record r;
  r.game = "count";
  r.rulesVersion = 3;
  r.start.seed = 9;
  // The six moves add up to 21 and the event brings 1000, hence the score of 1021. The fifth move
  // lifts the level from 1 to 2.
  for (int v : {1, 2, 3, 4, 5, 6}) r.entries.push_back(rules::Entry::Move({v}));
  r.entries.push_back(rules::Entry::Event({1}));

  rules::CheckResult ok = rules::CheckRecord(r.Encode());
  EXPECT_EQ(ok.code, 0) << ok.error;
  EXPECT_EQ(ok.out,
            "record: count rules version 3, level 1, seed 9, coins 0, 7 entries\n"
            "record: count score 1021 level 2 moves 6\n");

  // Placed after the moves 1 and 2, the illegal number is the third move, as the message below
  // says.
  r.entries.insert(r.entries.begin() + 2, rules::Entry::Move({12}));
  rules::CheckResult bad = rules::CheckRecord(r.Encode());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("record: count move 3 is not legal: there is no number 12\n"),
            std::string::npos)
      << bad.out;

  // The illegal move is still in the record, yet the error is about the version: the rules version
  // is judged before the moves are played.
  r.rulesVersion = 4;
  EXPECT_EQ(rules::CheckRecord(r.Encode()).error,
            "a record of count under rules version 4, newer than this version's rules (version 3)");
  // The version is still 4 here, so an unknown game must be reported ahead of its version.
  r.game = "chess";
  EXPECT_NE(rules::CheckRecord(r.Encode()).error.find("a record of 'chess', a game without rules"),
            std::string::npos);
  EXPECT_EQ(rules::CheckRecord("").error, "the file is empty, not a game record");
}

}  // namespace
