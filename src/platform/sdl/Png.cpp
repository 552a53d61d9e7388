/*
 * Encodes an RGBA image as a PNG with its own compressor and writes it to disk. WritePng calls
 * EncodePng, which filters the rows, compresses them into a zlib stream and wraps the result in
 * checksummed chunks. The compressor replaces repeated bytes with back-references and sends its
 * output through a bit writer that holds a partial byte between calls, so it must be flushed at
 * the end.
 */
#include "platform/sdl/Png.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {

namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : _out(out) {}
  // Writes `count` bits of `value`, least significant first (deflate's order for data bits).
  void Bits(uint32_t value, int count) {
    // New bits land above the _n pending ones, fewer than 8 between calls. `value` must fit in
    // `count` bits, or the excess would corrupt what follows. Example: Bits(1, 1) then Bits(1, 2)
    // leaves _acc = 3 and _n = 3.
    _acc |= static_cast<uint64_t>(value) << _n;
    _n += count;
    while (_n >= 8) {
      _out.push_back(static_cast<uint8_t>(_acc));
      _acc >>= 8, _n -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    // Bits sends the lowest bit first, so the code is mirrored: 0000001 of length 7 becomes
    // 1000000.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Flush() {
    // The unused high bits of the last byte stay zero.
    if (_n > 0) _out.push_back(static_cast<uint8_t>(_acc));
    _acc = 0, _n = 0;
  }

 private:
  std::vector<uint8_t>& _out;
  uint64_t _acc = 0;
  int _n = 0;
};

constexpr std::array<uint16_t, 29> kLenBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLenExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Code length depends on the symbol's range: 65 gives 0x71 in 8 bits, 200 gives 0x1C8 in 9, and
// 256 gives seven zero bits.
void FixedLiteral(BitWriter& w, int sym) {
  if (sym < 144)
    w.Code(0x30 + sym, 8);
  else if (sym < 256)
    w.Code(0x190 + sym - 144, 9);
  else if (sym < 280)
    w.Code(sym - 256, 7);
  else
    w.Code(0xC0 + sym - 280, 8);
}

// Needs length 3 to 258 and distance 1 to 32768; smaller values would run the searches off the
// front of the tables. Length 20 picks base 19 (symbol 269) plus 1 in 2 extra bits; distance 100
// picks base 97 (code 13) plus 3 in 5 extra bits.
void FixedMatch(BitWriter& w, int length, int distance) {
  int li = 28;
  while (kLenBase[li] > length) --li;
  FixedLiteral(w, 257 + li);
  w.Bits(length - kLenBase[li], kLenExtra[li]);
  int di = 29;
  while (kDistBase[di] > distance) --di;
  w.Code(di, 5);
  w.Bits(distance - kDistBase[di], kDistExtra[di]);
}

// One fixed-Huffman block over the whole input, greedy matches found through hash chains.
void Deflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  constexpr int kWindow = 32768, kHashBits = 15, kMaxChain = 24, kMinMatch = 3, kMaxMatch = 258;
  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed codes
  // head holds the newest position for each hash, and prev links a position to the one before it
  // with the same hash; -1 ends a chain.
  std::vector<int32_t> head(1 << kHashBits, -1), prev(kWindow, -1);
  const size_t n = in.size();
  auto hash = [&](size_t i) {
    uint32_t v = in[i] | (in[i + 1] << 8) | (in[i + 2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](size_t i) {
    // The hash reads three bytes, so the last two positions are never inserted.
    if (i + kMinMatch > n) return;
    uint32_t h = hash(i);
    prev[i % kWindow] = head[h];
    head[h] = static_cast<int32_t>(i);
  };
  size_t i = 0;
  while (i < n) {
    int bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int32_t cand = head[hash(i)];
      size_t limit = std::min<size_t>(kMaxMatch, n - i);
      for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
        size_t dist = i - cand;
        // Chains run from newer to older positions, so once one is too far back the rest are too.
        if (dist > kWindow - 1) break;
        size_t len = 0;
        while (len < limit && in[cand + len] == in[i + len]) ++len;
        // Hash collisions do no harm because the bytes themselves are compared. A match may
        // overlap the current position: "aaaa" becomes one literal and a match of length 3 at
        // distance 1.
        if (static_cast<int>(len) > bestLen) {
          bestLen = static_cast<int>(len), bestDist = static_cast<int>(dist);
          if (len == limit) break;
        }
        int32_t next = prev[cand % kWindow];
        // Links must lead strictly backwards, so the walk cannot cycle through a reused slot.
        if (next >= cand) break;
        cand = next;
      }
    }
    if (bestLen >= kMinMatch) {
      FixedMatch(w, bestLen, bestDist);
      // Positions inside the match are indexed too, so later matches can start there.
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      FixedLiteral(w, in[i]);
      insert(i);
      ++i;
    }
  }
  // Symbol 256 ends the block; empty input yields just the block header and this code.
  FixedLiteral(w, 256);
  w.Flush();
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) a = (a + v) % 65521, b = (b + a) % 65521;
  return (b << 16) | a;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and data but not the length, hence the start after it.
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Put32(png, Crc32(&png[start], png.size() - start));
}

int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties prefer a, then b. For a = 10, b = 20, c = 15, p is 15 and the result is c.
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filtered scanlines: each row gets the filter whose output has the smallest sum of magnitudes.
std::vector<uint8_t> FilterRows(const Image& img) {
  const size_t stride = static_cast<size_t>(img.width) * 4;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * img.height);
  std::vector<uint8_t> zero(stride, 0), candidate(stride), best(stride);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* row = img.rgba.data() + y * stride;
    const uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestScore = -1;
    int bestFilter = 0;
    for (int f = 0; f < 5; ++f) {
      long score = 0;
      for (size_t x = 0; x < stride; ++x) {
        // Predictions use the unfiltered bytes one pixel (4 bytes) to the left and one row up;
        // neighbours outside the image count as 0.
        int a = x >= 4 ? row[x - 4] : 0, b = up[x], c = x >= 4 ? up[x - 4] : 0;
        int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
        uint8_t v = static_cast<uint8_t>(row[x] - pred);
        candidate[x] = v;
        // The difference wraps modulo 256 and is scored as a signed magnitude: 5 - 10 is stored as
        // 251 and costs 5.
        score += v < 128 ? v : 256 - v;
      }
      // The strict comparison keeps the lower filter number on a tie. After the swap, candidate
      // holds stale bytes that the next pass overwrites completely.
      if (bestScore < 0 || score < bestScore)
        bestScore = score, bestFilter = f, best.swap(candidate);
    }
    out.push_back(static_cast<uint8_t>(bestFilter));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry undoes the inversion on return, so passing an earlier result as `crc`
  // continues that checksum over more data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {0x78, 0x01};
  Deflate(data, out);
  // The checksum is taken over the uncompressed data and follows the deflate bytes, high byte
  // first.
  Put32(out, Adler32(data));
  return out;
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(image.width));
  Put32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  Chunk(png, "IHDR", header);
  // FilterRows reads width * 4 bytes for every row, so image.rgba must hold at least width *
  // height * 4.
  Chunk(png, "IDAT", ZlibCompress(FilterRows(image)));
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0) return fail("empty image");
  std::vector<uint8_t> png = EncodePng(image);
  // Written next to the target and renamed, so a failed write leaves no truncated PNG behind.
  std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first in the condition so the file is closed even after a short write; it can
  // also report a failure in flushing buffered data.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    // The message is taken before std::remove, which may change errno.
    std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace platform::sdl
