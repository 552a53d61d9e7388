#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/shared/Lru.h"
#include "platform/web/View.h"

namespace platform::web {

// Paints an engine draw list on the page's canvas through the Canvas 2D API. Plain shapes
// (squares, circles, rings, rounded boxes) are drawn as paths; the other procedural sprites are
// rasterized here once per size step, handed to the page as bitmaps and tinted there; text is
// laid out and drawn by the browser in DejaVu Sans. The whole list crosses to the page in one
// call per frame.
class CanvasPainter {
 public:
  explicit CanvasPainter(engine::Log& log);
  void Paint(const engine::DrawList& list, const View& view);
  // Floats per command in the buffer handed to the page (platform.js reads the same layout).
  static constexpr int kStride = 26;

 private:
  int StringIndex(const std::string& s);
  void EnsureSprite(const std::string& name, int step);

  engine::Log& _log;
  std::vector<float> _cmds;
  std::vector<const char*> _strings;
  std::unordered_map<std::string, int> _stringIndex;
  platform::shared::LruCache<std::string> _uploaded;  // key of each bitmap the page holds
  std::set<std::string> _warnedUnknown;
};

}  // namespace platform::web
