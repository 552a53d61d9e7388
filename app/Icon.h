#pragma once

#include <string>

namespace appicon {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 2048;

// The app's icon: numbered orbs stacked on a navy tile, as a PNG of size x size pixels. The plain
// icon is a rounded tile with clear corners; the maskable one fills the whole square and keeps
// its orbs inside the middle circle that any launcher's mask leaves. False with `error` set when
// the size is out of range or the file cannot be written.
bool WriteIcon(int size, bool maskable, const std::string& path, std::string* error);

}  // namespace appicon
