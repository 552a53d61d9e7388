#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::shared {

// An RGBA image, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes the image as an 8-bit RGBA PNG; false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Reads back a PNG written by WritePng (tests look at pixels).
bool ReadPng(const std::string& path, Image& image, std::string* error = nullptr);

}  // namespace platform::shared
