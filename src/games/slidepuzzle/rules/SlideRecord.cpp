/*
 * Writes moves, events and whole states as numbers and bytes, and reads them back with checks on
 * their ranges. Play is the way through: StartOf builds the opening state from a record, then
 * ApplyEntry decodes each entry, asks Legal and hands it to Apply. Decoding tests only the form
 * and range of an entry; whether the board allows it is left to the rules. The encoders and
 * decoders mirror each other value by value, so a change to one side needs the same change on the
 * other.
 */
#include "games/slidepuzzle/rules/SlideRecord.h"

#include <limits>

#include "rules/Start.h"

namespace slidepuzzle::rules {

namespace {

constexpr uint8_t kStateFormat = 1;
// No reward gives more coins at once; a larger count is no record of this game.
constexpr int64_t kMostCoins = 1000;

// Gives back false so that a check can refuse and explain in one return; a caller that wants no
// reason passes null.
bool Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Seven bits a byte, lowest first, the high bit set while more bytes follow: 300 becomes 0xAC
// 0x02.
void Varint(std::string& out, uint64_t v) {
  while (v >= 0x80) out.push_back(static_cast<char>((v & 0x7f) | 0x80)), v >>= 7;
  out.push_back(static_cast<char>(v));
}
// Folds the sign into the lowest bit, so small negatives stay short: 0, -1, 1, -2 become 0, 1, 2,
// 3, and -64 to 63 fit one byte.
void Signed(std::string& out, int64_t v) {
  Varint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v < 0 ? -1 : 0));
}

// A failure sticks: once `_ok` is false it stays so, which lets DecodeState read a run of values
// and ask ok() once at the end. The reader only views the bytes, so they must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view in) : _in(in) {}
  bool ok() const { return _ok; }
  bool done() const { return _at == _in.size(); }
  uint64_t Varint() {
    uint64_t v = 0;
    // Ten bytes at most hold 64 bits. Input that ends early, or a tenth byte that still announces
    // another, leaves the loop and fails the reader.
    for (int shift = 0; shift < 64; shift += 7) {
      if (_at >= _in.size()) break;
      auto b = static_cast<unsigned char>(_in[_at++]);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    _ok = false;
    return 0;
  }
  int64_t Signed() {
    uint64_t v = Varint();
    // Undoes the sign folding: 3 gives 1 ^ -1, which is -2.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  // An int within [lo, hi]; anything else fails the reader.
  int Int(int64_t lo, int64_t hi) {
    int64_t v = Signed();
    if (v < lo || v > hi) _ok = false;
    return _ok ? static_cast<int>(v) : 0;
  }
  uint8_t Byte() {
    if (_at >= _in.size()) return _ok = false, 0;
    return static_cast<uint8_t>(_in[_at++]);
  }

 private:
  std::string_view _in;
  size_t _at = 0;
  bool _ok = true;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kMost = 1'000'000;
// More draws than any session takes: a start further into the stream is no record of a game, and
// skipping there would hold the reader for minutes.
constexpr uint64_t kMostDraws = 100'000'000;

}  // namespace

// --- entries ------------------------------------------------------------------------------------

::rules::Entry Encode(const Move& m) {
  // The kind comes first, and its enum value is what the record stores. Decode matches on 0, 1 and
  // 2, so reordering Move::Kind would break existing records.
  if (m.kind == Move::Kind::Slide) return ::rules::Entry::Move({0, m.x, m.y, m.to});
  return ::rules::Entry::Move({static_cast<int64_t>(m.kind)});
}

::rules::Entry Encode(const Event& e) {
  switch (e.kind) {
    case Event::Kind::AdContinue:
      return ::rules::Entry::Event({0});
    case Event::Kind::Coins:
      return ::rules::Entry::Event({1, e.a, e.b});
    case Event::Kind::LevelUpClosed:
      return ::rules::Entry::Event({2, e.a});
    case Event::Kind::Resume:
      return ::rules::Entry::Event({3, e.a, e.b, e.c, e.d});
  }
  return ::rules::Entry::Event({});
}

bool Decode(const ::rules::Entry& entry, Move& m, std::string* why) {
  if (entry.event) return Refuse(why, "an outside event where a move was expected");
  switch (entry[0]) {
    case 0: {
      // The range is checked on the 64-bit value, before the casts to int, so a huge number cannot
      // wrap round to a valid cell.
      auto in = [](int64_t v, int lo, int hi) { return v >= lo && v <= hi; };
      if (entry.count != 4 || !in(entry[1], 0, kWidth - 1) || !in(entry[2], 0, kHeight - 1) ||
          !in(entry[3], 0, kWidth - 1))
        return Refuse(why, "a slide that names no cell of the board");
      m = Move::Slide(static_cast<int>(entry[1]), static_cast<int>(entry[2]),
                      static_cast<int>(entry[3]));
      return true;
    }
    case 1:
      m = Move::Hammer();
      // The move is already written when the count is refused; callers may use it only after a
      // true result.
      return entry.count == 1 || Refuse(why, "a hammer with values of its own");
    case 2:
      m = Move::Bomb();
      return entry.count == 1 || Refuse(why, "a bomb with values of its own");
  }
  return Refuse(why, "a move of an unknown kind " + std::to_string(entry[0]));
}

bool Decode(const ::rules::Entry& entry, Event& e, std::string* why) {
  if (!entry.event) return Refuse(why, "a move where an outside event was expected");
  switch (entry[0]) {
    case 0:
      e = Event::AdContinue();
      return true;
    case 1:
      if (entry[1] < 0 || entry[2] < 0 || entry[1] > kMostCoins || entry[2] > kMostCoins)
        return Refuse(why, "coins of " + std::to_string(entry[1]) + " bombs and " +
                               std::to_string(entry[2]) + " hammers, more than any reward gives");
      e = Event::Coins(static_cast<int>(entry[1]), static_cast<int>(entry[2]));
      return true;
    case 2:
      e = Event::LevelUpClosed(entry[1] != 0);
      return true;
    case 3:
      if (entry[2] < 0 || static_cast<uint64_t>(entry[2]) > kMostDraws)
        return Refuse(why, "a resumed session " + std::to_string(entry[2]) +
                               " draws into its random stream, further than any game goes");
      // Built field by field because Event::Resume takes the row count as an int: this way Legal
      // sees the recorded number unnarrowed.
      e = {Event::Kind::Resume, entry[1], entry[2], entry[3], entry[4]};
      return true;
  }
  return Refuse(why, "an outside event of an unknown kind " + std::to_string(entry[0]));
}

// --- states -------------------------------------------------------------------------------------

std::string EncodeState(const State& s) {
  // Neither the random stream nor `covered` is written. The record's seed and draws restore the
  // first, and Put rebuilds the second while decoding.
  std::string out;
  out.push_back(static_cast<char>(kStateFormat));
  Signed(out, s.score);
  for (int v :
       {s.level, s.bombs, s.hammers, s.combo, s.zorluk, s.slided, s.popped, s.spawnRowCount})
    Signed(out, v);
  // One bit a flag: a rush game whose raise is done, with nothing else set, gives 1 + 8 = 9.
  Varint(out, (s.movedUp ? 1u : 0u) | (s.rowPopped ? 2u : 0u) | (s.over ? 4u : 0u) |
                  (s.rush ? 8u : 0u) | (s.adContinueUsed ? 16u : 0u));
  Varint(out, static_cast<uint64_t>(s.phase));
  // One byte a cell, row 0 first: the width in the low three bits, the template index above. Width
  // 3 with index 1 is 3 + 8 = 11, and a cell that roots no block is 0.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      out.push_back(static_cast<char>(s.root[x][y].cells | (s.root[x][y].index << 3)));
  return out;
}

bool DecodeState(std::string_view bytes, State& state, std::string* why) {
  Reader in(bytes);
  if (in.Byte() != kStateFormat) return Refuse(why, "the saved state is of an unknown form");
  // Filled apart from the caller's state, which is assigned only after the last check, so a
  // refusal leaves it as it was.
  State s;
  s.score = in.Signed();
  // The save's own ranges (levels and coins up to a million), so that no rule's arithmetic can
  // run past its type on a state written by hand.
  s.level = in.Int(1, kMost);
  s.bombs = in.Int(-kMost, kMost);
  s.hammers = in.Int(-kMost, kMost);
  s.combo = in.Int(0, kMost);
  s.zorluk = in.Int(-kMost, kMost);
  s.slided = in.Int(0, kIntMax);
  s.popped = in.Int(0, kIntMax);
  s.spawnRowCount = in.Int(-kMost, kMost);
  uint64_t flags = in.Varint();
  uint64_t phase = in.Varint();
  // The five flags reach at most 31. Settling lies past LevelUpPanel and is refused, as no game
  // waits in it between calls.
  if (!in.ok() || flags > 31 || phase > static_cast<uint64_t>(Phase::LevelUpPanel))
    return Refuse(why, "the saved state's values are out of range");
  s.movedUp = flags & 1, s.rowPopped = flags & 2, s.over = flags & 4, s.rush = flags & 8,
  s.adContinueUsed = flags & 16;
  s.phase = static_cast<Phase>(phase);
  for (int y = 0; y < kHeight; ++y) {
    // Cells of this row already held by a block. `covered` could not serve here, since it leaves
    // out row 0.
    uint8_t taken = 0;
    for (int x = 0; x < kWidth; ++x) {
      uint8_t b = in.Byte();
      // Asked before the byte is used: a failed read returns 0, which would pass for an empty
      // cell.
      if (!in.ok()) return Refuse(why, "the saved state's board is cut short");
      int cells = b & 7, index = b >> 3;
      if (!cells && !index) continue;
      // Width 3 at column 2 gives 7 << 2 = 28, columns 2 to 4. The cast drops bits beyond column
      // 7, so the width test below catches a block that overhangs.
      uint8_t mask = static_cast<uint8_t>(((1u << cells) - 1) << x);
      if (cells < 1 || cells > 4 || index >= kTemplatesPerWidth || x + cells > kWidth ||
          (taken & mask))
        return Refuse(why, "the saved state's board holds a block that cannot be at " +
                               std::to_string(x) + "," + std::to_string(y));
      taken |= mask;
      s.Put(x, y, {static_cast<int8_t>(cells), static_cast<int8_t>(index)});
    }
  }
  if (!in.done()) return Refuse(why, "the saved state is followed by bytes of no use");
  state = s;
  return true;
}

// --- records ------------------------------------------------------------------------------------

::rules::Record NewGameRecord(int level, bool rush, int bombs, int hammers, uint64_t seed,
                              uint64_t draws) {
  ::rules::Record r = ::rules::RecordAt(kGameName, kRulesVersion, seed, draws);
  r.start.level = level;
  r.start.rush = rush;
  r.start.coins = bombs;
  r.start.extra = {hammers};
  return r;
}

::rules::Record ContinuedRecord(const State& loaded, uint64_t seed, uint64_t draws) {
  ::rules::Record r =
      NewGameRecord(loaded.level, loaded.rush, loaded.bombs, loaded.hammers, seed, draws);
  // Never empty, as it opens with the format byte; StartOf tells a continued game from a new one
  // by that.
  r.start.state = EncodeState(loaded);
  return r;
}

bool StartOf(const ::rules::Record& record, State& state, std::string* why) {
  if (record.game != kGameName)
    return Refuse(why, "a record of " + record.game + ", not of " + kGameName);
  if (record.rulesVersion != kRulesVersion)
    return Refuse(why, "a record under rules version " + std::to_string(record.rulesVersion) +
                           ", these are version " + std::to_string(kRulesVersion));
  const ::rules::Start& start = record.start;
  if (!::rules::StartsWithin(start, kMostDraws, why)) return false;
  ::rules::Random random(start.seed);
  // Brings the stream to the recorded game's first draw; from any other place the same seed would
  // deal other rows.
  random.Skip(start.draws);
  std::vector<Step> steps;
  if (start.state.empty()) {
    if (start.level < 1 || start.level > kMost || start.coins < -kMost || start.coins > kMost ||
        start.extra.size() != 1 || start.extra[0] < -kMost || start.extra[0] > kMost)
      return Refuse(why, "the record's start is not one of a new game");
    state = NewGame(start.level, start.rush, static_cast<int>(start.coins),
                    static_cast<int>(start.extra[0]), random, steps);
    return true;
  }
  State loaded;
  if (!DecodeState(start.state, loaded, why)) return false;
  // The decoded bytes carry no stream, so it must be set before ContinueGame runs the rules on.
  loaded.random = random;
  ContinueGame(loaded, steps);
  state = loaded;
  return true;
}

bool ApplyEntry(State& state, const ::rules::Entry& entry, std::string* why) {
  std::vector<Step> steps;
  if (entry.event) {
    Event e;
    // The order matters: Legal sees the event only once Decode has filled it, and Apply only runs
    // on a legal one.
    if (!Decode(entry, e, why) || !Legal(state, e, why)) return false;
    Apply(state, e, steps);
    return true;
  }
  Move m;
  if (!Decode(entry, m, why) || !Legal(state, m, why)) return false;
  Apply(state, m, steps);
  return true;
}

Played Play(const ::rules::Record& record) {
  Played p;
  ::rules::ReplayResult& r = p.result;
  if (!StartOf(record, p.state, &r.why)) {
    // The same figure as a refused first entry; `started` tells the two apart.
    r.refused = 0;
    return p;
  }
  p.started = true;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    // Taken before each entry, so that after a refusal the figures are those of the last position
    // reached.
    r.score = p.state.score;
    r.level = p.state.level;
    r.over = p.state.over;
    if (!ApplyEntry(p.state, record.entries[i], &r.why)) {
      r.refused = static_cast<long>(i);
      // `refused` counts entries from 0, `refusedMove` only moves from 1. With a move, an event
      // and then an illegal move, they are both 2.
      if (!record.entries[i].event) r.refusedMove = r.moves + 1;
      return p;
    }
    if (!record.entries[i].event) r.moves += 1;
  }
  r.score = p.state.score;
  r.level = p.state.level;
  r.over = p.state.over;
  return p;
}

::rules::ReplayResult Replay(const ::rules::Record& record) {
  return Play(record).result;
}

}  // namespace slidepuzzle::rules
