/*
 * Encodes an RGBA image as a PNG in memory and puts it on disk in one step, and decodes the same
 * narrow form back. Writing turns pixels into unfiltered rows, packs them with zlib and wraps the
 * result in chunks; reading walks the chunks, joins the packed data, inflates it and copies the
 * rows out. Both directions share the big-endian helpers and report failure by returning false,
 * with a message if the caller passed a string for it.
 */
#include "platform/shared/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::shared {

namespace {
// Most significant byte first, as PNG requires: 258 is appended as 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
uint32_t Get32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so its range begins after the length
  // field.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, crc);
}

void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0) return Fail(error, "empty image"), false;
  std::vector<uint8_t> raw;
  size_t row = static_cast<size_t>(image.width) * 4;
  // Each row carries one leading filter byte: a 2 by 3 image needs (8 + 1) * 3 = 27 bytes.
  raw.reserve((row + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* p = image.At(0, y);
    raw.insert(raw.end(), p, p + row);
  }
  // compressBound gives the worst case; compress2 then overwrites packedSize with the real length,
  // and the resize below drops the unused tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return Fail(error, "compression failed"), false;
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(image.width));
  Put32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string part = path + ".part";
  {
    std::ofstream file(part, std::ios::binary);
    if (!file) return Fail(error, "cannot open " + path + " for writing"), false;
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffered bytes, so the check after it also catches a write that fails
    // only at the end.
    file.close();
    if (!file) {
      std::remove(part.c_str());
      return Fail(error, "cannot write " + path), false;
    }
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return Fail(error, "cannot write " + path), false;
  }
  return true;
}

bool ReadPng(const std::string& path, Image& image, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, "cannot open " + path), false;
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  if (data.size() < 8 || std::memcmp(data.data(), "\x89PNG", 4) != 0)
    return Fail(error, "not a PNG"), false;
  size_t pos = 8;
  std::vector<uint8_t> packed;
  int w = 0, h = 0;
  // 12 bytes frame each chunk's data: length, type and CRC. A chunk that claims to run past the
  // end of the file ends the walk.
  while (pos + 12 <= data.size()) {
    uint32_t len = Get32(&data[pos]);
    if (pos + 12 + len > data.size()) break;
    std::string type(reinterpret_cast<const char*>(&data[pos + 4]), 4);
    const uint8_t* body = &data[pos + 8];
    if (type == "IHDR") {
      w = static_cast<int>(Get32(body)), h = static_cast<int>(Get32(body + 4));
      if (body[8] != 8 || body[9] != 6) return Fail(error, "only 8-bit RGBA is read"), false;
    } else if (type == "IDAT") {
      // Image data may be split over several chunks that form a single zlib stream, so they are
      // joined before inflating.
      packed.insert(packed.end(), body, body + len);
    }
    pos += 12 + len;
  }
  if (w <= 0 || h <= 0) return Fail(error, "no image header"), false;
  size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> raw((row + 1) * h);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return Fail(error, "corrupt image data"), false;
  // Up to here a failure leaves the caller's image untouched; from here on it is replaced, even if
  // a later row is refused.
  image = Image(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t filter = raw[y * (row + 1)];
    if (filter != 0) return Fail(error, "filtered rows are not read"), false;
    std::memcpy(image.At(0, y), &raw[y * (row + 1) + 1], row);
  }
  return true;
}

}  // namespace platform::shared
