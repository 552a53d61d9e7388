#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/Sprites.h"

namespace platform::sdl {

// PNG encoding of an RGBA image (8 bits per channel, colour type 6) with our own small deflate:
// per-row filters chosen by the usual least-sum rule, LZ77 matches and the fixed Huffman codes.
// Flat UI screenshots come out at a few hundred kilobytes.
std::vector<uint8_t> EncodePng(const Image& image);
// Writes the file; false (and nothing half-written at `path`) when it cannot.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);

// The zlib stream (RFC 1950) around our deflate, exposed for tests.
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace platform::sdl
