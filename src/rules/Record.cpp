/*
 * Turns a game record into compact checksummed bytes and back, and those bytes into base64 text
 * and back. Encode drives a Writer that appends numbers of variable length; Decode checks the
 * frame first (magic, format, length, checksum) and then reads the fields with a Reader in the
 * very order Encode wrote them. The two must change together, since nothing in the bytes names a
 * field. The Reader remembers a failure, so Decode can read on and ask once at the end.
 */
#include "rules/Record.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rules {

namespace {

constexpr char kMagic[4] = {'O', 'F', 'R', 'C'};
// The longest name and saved state, in bytes, that Decode accepts.
constexpr size_t kMaxName = 32;
constexpr size_t kMaxState = 1u << 20;

uint32_t Crc32(std::string_view bytes) {
  // The table of the 256 byte remainders is built at the first call and kept for later ones.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

// Interleaves the signs so that small negative numbers stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v < 0 ? -1 : 0);
}
int64_t UnZigZag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

class Writer {
 public:
  std::string out;
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written as the
  // bytes 0xAC 0x02.
  void Varint(uint64_t v) {
    while (v >= 0x80) out.push_back(static_cast<char>((v & 0x7f) | 0x80)), v >>= 7;
    out.push_back(static_cast<char>(v));
  }
  void Signed(int64_t v) { Varint(ZigZag(v)); }
  void Fixed32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void Bytes(std::string_view b) { Varint(b.size()), out.append(b); }
};

// Reads what Writer wrote; any read past the end or any value out of its range fails the reader
// for good (the caller asks ok() once at the end).
class Reader {
 public:
  explicit Reader(std::string_view in) : _in(in) {}
  bool ok() const { return _ok; }
  size_t left() const { return _in.size() - _at; }
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (_at >= _in.size()) return Bad();
      const auto b = static_cast<unsigned char>(_in[_at++]);
      // The tenth byte has room for bit 63 alone, so anything above 1 would overflow 64 bits or
      // run on.
      if (shift == 63 && b > 1) return Bad();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      // The writer never ends a number on a zero byte: such bytes are no record's.
      if (!(b & 0x80)) return shift > 0 && b == 0 ? Bad() : v;
    }
    return Bad();
  }
  int64_t Signed() { return UnZigZag(Varint()); }
  uint32_t Fixed32() {
    if (left() < 4) return static_cast<uint32_t>(Bad());
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<unsigned char>(_in[_at++])) << (8 * i);
    return v;
  }
  std::string_view Bytes(size_t max) {
    const uint64_t n = Varint();
    // The length is compared with the bytes left before the slice is taken. The view returned
    // points into the input and lives no longer than it does.
    if (!_ok || n > max || n > left()) return Bad(), std::string_view();
    std::string_view b = _in.substr(_at, n);
    _at += n;
    return b;
  }
  // Gives `lo` on failure, so the caller goes on with a value inside the range. Within(1, 0, 0) is
  // Decode's way to fail the reader by hand.
  int64_t Within(int64_t v, int64_t lo, int64_t hi) { return v < lo || v > hi ? Bad(), lo : v; }
  // A number the writer wrote from a type that holds at most `most`.
  uint64_t Upto(uint64_t most) {
    const uint64_t v = Varint();
    return v > most ? Bad() : v;
  }

 private:
  uint64_t Bad() { return _ok = false, 0; }
  std::string_view _in;
  size_t _at = 0;
  bool _ok = true;
};

constexpr int64_t kIntMax = std::numeric_limits<int>::max();

}  // namespace

Entry Entry::Make(bool event, std::initializer_list<int64_t> v) {
  Entry e;
  e.event = event;
  // Values past the sixth are dropped, as the array has no room for them.
  e.count = static_cast<uint8_t>(std::min<size_t>(v.size(), kMaxValues));
  std::copy_n(v.begin(), e.count, e.values.begin());
  return e;
}

Entry ResumedEntry(int64_t tag, uint64_t seed, uint64_t draws) {
  return Entry::Event({tag, static_cast<int64_t>(seed), static_cast<int64_t>(draws)});
}

bool ReadResumed(const Entry& entry, uint64_t& seed, uint64_t& draws) {
  // A draw count of 2^63 or more turns negative as an int64_t and is refused here; the seed may
  // use all 64 bits and survives the casts both ways.
  if (!entry.event || entry.count != 3 || entry[2] < 0) return false;
  seed = static_cast<uint64_t>(entry[1]);
  draws = static_cast<uint64_t>(entry[2]);
  return true;
}

bool Entry::operator==(const Entry& o) const {
  // Only the first `count` values matter; what lies behind them is not compared.
  return event == o.event && count == o.count &&
         std::equal(values.begin(), values.begin() + count, o.values.begin());
}

long Record::Moves() const {
  return static_cast<long>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.event; }));
}

// magic, format version, total length, game, rules version, start, entries, CRC-32 of all before.
std::string Record::Encode() const {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.Varint(kFormatVersion);
  const size_t lengthAt = w.out.size();
  // Holds the place of the total length, which is known only at the end. Its fixed width lets it
  // be patched without moving the bytes after it.
  w.Fixed32(0);
  w.Bytes(game);
  w.Varint(rulesVersion);
  w.Signed(start.level);
  w.Varint(start.rush ? 1 : 0);
  w.Varint(start.seed);
  w.Varint(start.draws);
  w.Signed(start.coins);
  w.Varint(start.extra.size());
  for (int64_t v : start.extra) w.Signed(v);
  w.Bytes(start.state);
  w.Varint(entries.size());
  for (const Entry& e : entries) {
    // The lowest bit tells an event from a move and the rest is the count: an event of 3 values
    // gives 7, a move of 2 gives 4.
    w.Varint(static_cast<uint64_t>(e.count) << 1 | (e.event ? 1 : 0));
    for (int i = 0; i < e.count; ++i) w.Signed(e.values[i]);
  }
  // The 4 added are the checksum's own bytes, still to come. The length must be patched in before
  // Crc32 runs, because the checksum covers it too.
  const auto total = static_cast<uint32_t>(w.out.size() + 4);
  for (int i = 0; i < 4; ++i) w.out[lengthAt + i] = static_cast<char>((total >> (8 * i)) & 0xff);
  w.Fixed32(Crc32(w.out));
  return std::move(w.out);
}

bool Record::Decode(std::string_view bytes, Record& record, std::string& error,
                    std::string_view expectedGame) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = bytes.empty() ? "the file is empty, not a game record"
                          : "this is not a game record (it does not begin like one)";
    return false;
  }
  Reader r(bytes.substr(sizeof kMagic));
  const uint64_t format = r.Varint();
  const uint32_t length = r.Fixed32();
  if (!r.ok()) {
    error =
        "the record is cut short (" + std::to_string(bytes.size()) + " bytes, not even its header)";
    return false;
  }
  // The format is judged before length and checksum, so that a newer record is reported as such
  // and not as damage.
  if (format > kFormatVersion) {
    error = "the record was written by a newer version of the app (record format " +
            std::to_string(format) + "; this version reads format " +
            std::to_string(kFormatVersion) + ")";
    return false;
  }
  if (format == 0) {
    error = "the record is damaged (it names record format 0)";
    return false;
  }
  if (bytes.size() < length) {
    error = "the record is cut short (" + std::to_string(bytes.size()) + " of its " +
            std::to_string(length) + " bytes)";
    return false;
  }
  if (bytes.size() > length) {
    error =
        "the record is damaged (" + std::to_string(bytes.size() - length) + " bytes after its end)";
    return false;
  }
  // The header read above took nine bytes or more, so taking 4 from the size cannot wrap around.
  const uint32_t crc = Crc32(bytes.substr(0, bytes.size() - 4));
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.Fixed32() != crc) {
    error = "the record is damaged (its checksum does not match its bytes)";
    return false;
  }

  // Fields go into a local record that is moved out only at the end, which leaves the caller's
  // `record` as it was on failure.
  Record out;
  out.game = std::string(r.Bytes(kMaxName));
  out.rulesVersion = static_cast<uint32_t>(r.Upto(0xffffffffu));
  out.start.level = static_cast<int>(r.Within(r.Signed(), 0, kIntMax));
  out.start.rush = r.Upto(1) == 1;
  out.start.seed = r.Varint();
  out.start.draws = r.Varint();
  out.start.coins = r.Signed();
  const uint64_t extras = r.Varint();
  // A number takes at least one byte, so a count above the bytes left must be false; checking it
  // first bounds the loop.
  if (r.ok() && extras <= r.left())
    for (uint64_t i = 0; i < extras && r.ok(); ++i) out.start.extra.push_back(r.Signed());
  else
    r.Within(1, 0, 0);
  out.start.state = std::string(r.Bytes(kMaxState));
  const uint64_t count = r.Varint();
  // The same bound holds for entries and must come before reserve, or a false count could ask for
  // a huge amount of memory.
  if (r.ok() && count <= r.left()) {
    out.entries.reserve(count);
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
      const uint64_t head = r.Varint();
      Entry e;
      e.event = head & 1;
      // A count above kMaxValues fails the reader and comes back as 0, so the loop below cannot
      // write past the array.
      e.count = static_cast<uint8_t>(
          r.Within(static_cast<int64_t>(std::min<uint64_t>(head >> 1, 255)), 0, Entry::kMaxValues));
      for (int k = 0; k < e.count; ++k) e.values[k] = r.Signed();
      out.entries.push_back(e);
    }
  } else {
    r.Within(1, 0, 0);
  }
  // The reader spans the checksum as well, so exactly its 4 bytes must be left over; more would
  // mean contents that no field claimed.
  if (!r.ok() || r.left() != 4) {
    error = "the record is damaged (its contents do not read as a record)";
    return false;
  }
  if (!expectedGame.empty() && out.game != expectedGame) {
    error = "this is a record of " +
            (out.game.empty() ? std::string("no game") : "'" + out.game + "'") + ", not of '" +
            std::string(expectedGame) + "'";
    return false;
  }
  record = std::move(out);
  return true;
}

namespace {
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Record::ToText(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four characters of 6 bits. A lone "M" (0x4D) gives 19 and
    // 16, so "TQ==".
    uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(kBase64[(n >> 18) & 63]);
    out.push_back(kBase64[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kBase64[n & 63] : '=');
  }
  return out;
}

bool Record::FromText(std::string_view text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr would also find the string's closing zero, so a zero character is ruled out before
      // the search.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // Padding counts only in the last two places of the last group; anywhere else '=' is not in
      // the alphabet and is refused below, as is a character after padding.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      if (!at || pad) return false;
      n = n << 6 | static_cast<uint32_t>(at - kBase64);
    }
    // A group yields three bytes less its padding: "TQ==" has pad 2 and gives back the one byte
    // 0x4D.
    out.push_back(static_cast<char>((n >> 16) & 0xff));
    if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xff));
    if (pad < 1) out.push_back(static_cast<char>(n & 0xff));
  }
  bytes = std::move(out);
  return true;
}

}  // namespace rules
