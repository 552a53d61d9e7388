/*
 * Turns the bytes of a PNG file back into an RGBA image and throws std::runtime_error when a check
 * fails. DecodePng walks the chunks and joins the IDAT data into one zlib stream, Inflate expands
 * that stream through a BitReader, and DecodePng then undoes the row filters. The bit position in
 * the reader is the state the inflating steps share, so fields must be read in stream order.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/Sprites.h"

namespace pngtest {

// A small independent inflater (stored and fixed-Huffman blocks, which is all our encoder writes)
// and PNG reader, so that tests check the files rather than the encoder against itself.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
  // Packs bits from the lowest up, as deflate stores its numbers: bits 1, 1, 0 give 3, where Code
  // gives 6. With n = 0 it reads nothing and returns 0, which the zero entries of the extra-bit
  // tables rely on.
  uint32_t Bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      if (_pos / 8 >= _size) throw std::runtime_error("inflate: out of data");
      v |= ((_data[_pos / 8] >> (_pos % 8)) & 1u) << i;
      ++_pos;
    }
    return v;
  }
  // Reads a Huffman code of fixed length, most significant bit first.
  uint32_t Code(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bits(1);
    return v;
  }
  // Rounds up to a whole byte: position 11 becomes 16, and 16 stays 16.
  void AlignByte() { _pos = (_pos + 7) / 8 * 8; }
  size_t BytePos() const { return _pos / 8; }

 private:
  const uint8_t* _data;
  size_t _size, _pos = 0;
};

// Reads 7 bits and lengthens the code to 8 and then 9 when the value lies above the range of the
// shorter codes. For the letter A (65), the first 7 bits are 0x38, above 0x17; one more bit makes
// 0x71, and 0x71 - 0x30 = 65.
inline int FixedLitLen(BitReader& br) {
  uint32_t c = br.Code(7);
  if (c <= 0x17) return 256 + c;
  c = (c << 1) | br.Bits(1);
  if (c >= 0x30 && c <= 0xBF) return c - 0x30;
  if (c >= 0xC0 && c <= 0xC7) return 280 + c - 0xC0;
  c = (c << 1) | br.Bits(1);
  return 144 + c - 0x190;
}

inline std::vector<uint8_t> Inflate(const std::vector<uint8_t>& z) {
  // Each base value is the smallest length or distance of its symbol, and the extra bits are added
  // to it. Symbol 266 has index 9, so base 13 and one extra bit: length 13 or 14.
  static const int lenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int lenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int distBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int distExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  // Two header bytes and four checksum bytes are the minimum. The header read as a big-endian
  // number must divide by 31 (0x7801 = 31 * 991), and a low nibble of 8 means deflate.
  if (z.size() < 6 || (z[0] * 256 + z[1]) % 31 != 0 || (z[0] & 15) != 8)
    throw std::runtime_error("zlib: bad header");
  BitReader br(z.data() + 2, z.size() - 2);
  std::vector<uint8_t> out;
  bool last = false;
  while (!last) {
    last = br.Bits(1);
    uint32_t type = br.Bits(2);
    if (type == 0) {
      br.AlignByte();
      uint32_t len = br.Bits(16), nlen = br.Bits(16);
      // The second field is the bitwise complement of the first: length 5 comes with 0xFFFA.
      if ((len ^ 0xFFFF) != nlen) throw std::runtime_error("inflate: bad stored block");
      for (uint32_t i = 0; i < len; ++i) out.push_back(static_cast<uint8_t>(br.Bits(8)));
    } else if (type == 1) {
      for (;;) {
        int sym = FixedLitLen(br);
        if (sym < 256) {
          out.push_back(static_cast<uint8_t>(sym));
        } else if (sym == 256) {
          break;
        } else {
          int li = sym - 257;
          if (li >= 29) throw std::runtime_error("inflate: bad length");
          int len = lenBase[li] + static_cast<int>(br.Bits(lenExtra[li]));
          int di = static_cast<int>(br.Code(5));
          if (di >= 30) throw std::runtime_error("inflate: bad distance");
          size_t dist = distBase[di] + br.Bits(distExtra[di]);
          if (dist > out.size()) throw std::runtime_error("inflate: distance too far");
          // Copies byte by byte because the source may overlap what is being written: distance 1
          // with length 5 repeats the last byte five times.
          for (int i = 0; i < len; ++i) out.push_back(out[out.size() - dist]);
        }
      }
    } else {
      throw std::runtime_error("inflate: unsupported block type");
    }
  }
  br.AlignByte();
  // The checksum starts at the next whole byte. The reader began after the two header bytes, hence
  // the 2.
  size_t p = 2 + br.BytePos();
  if (p + 4 > z.size()) throw std::runtime_error("zlib: no checksum");
  uint32_t a = 1, b = 0;
  // Adler-32: b must add the already updated a, so the order of the two assignments matters. The
  // single byte 97 gives a = 98 and b = 98.
  for (uint8_t v : out) a = (a + v) % 65521, b = (b + a) % 65521;
  uint32_t want = (uint32_t(z[p]) << 24) | (z[p + 1] << 16) | (z[p + 2] << 8) | z[p + 3];
  if (want != ((b << 16) | a)) throw std::runtime_error("zlib: checksum mismatch");
  return out;
}

// Big-endian: bytes 0, 0, 2, 28 give 540. The first byte is widened to unsigned so that the shift
// by 24 cannot reach a sign bit.
inline uint32_t Read32(const std::vector<uint8_t>& d, size_t p) {
  return (uint32_t(d[p]) << 24) | (d[p + 1] << 16) | (d[p + 2] << 8) | d[p + 3];
}

inline platform::sdl::Image DecodePng(const std::vector<uint8_t>& png) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || !std::equal(sig, sig + 8, png.begin()))
    throw std::runtime_error("png: signature");
  platform::sdl::Image img;
  std::vector<uint8_t> idat;
  bool ended = false;
  for (size_t p = 8; p + 12 <= png.size() && !ended;) {
    uint32_t len = Read32(png, p);
    std::string type(png.begin() + p + 4, png.begin() + p + 8);
    const uint8_t* data = png.data() + p + 8;
    if (type == "IHDR") {
      img.width = static_cast<int>(Read32(png, p + 8));
      img.height = static_cast<int>(Read32(png, p + 12));
      if (data[8] != 8 || data[9] != 6) throw std::runtime_error("png: not RGBA8");
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    // The 12 covers the length, type and CRC fields around the data. Chunks of other types are
    // skipped this way too.
    p += 12 + len;
  }
  if (!ended) throw std::runtime_error("png: no IEND");
  std::vector<uint8_t> raw = Inflate(idat);
  size_t stride = static_cast<size_t>(img.width) * 4;
  // One filter byte precedes each row, so a width of 540 takes 2161 bytes per row.
  if (raw.size() != (stride + 1) * img.height) throw std::runtime_error("png: wrong data size");
  img.rgba.resize(stride * img.height);
  for (int y = 0; y < img.height; ++y) {
    int filter = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    uint8_t* row = &img.rgba[y * stride];
    // Points into the output, not the input: filters predict from decoded bytes, so rows must be
    // handled from top to bottom.
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      // a is the same channel of the pixel to the left, b of the one above and c of the one above
      // left; neighbours beyond the image count as 0.
      int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = (up && x >= 4) ? up[x - 4] : 0;
      int pred = 0;
      switch (filter) {
        case 0:
          pred = 0;
          break;
        case 1:
          pred = a;
          break;
        case 2:
          pred = b;
          break;
        case 3:
          pred = (a + b) / 2;
          break;
        case 4: {
          // Paeth: takes the neighbour nearest to a + b - c, with ties going to a, then b. For a =
          // 10, b = 20, c = 10 the estimate is 20, so b wins.
          int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
          pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          throw std::runtime_error("png: bad filter");
      }
      // The cast wraps modulo 256, as the filters require: 250 + 10 gives 4.
      row[x] = static_cast<uint8_t>(in[x] + pred);
    }
  }
  return img;
}

}  // namespace pngtest
