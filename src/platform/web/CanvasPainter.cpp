/*
 * Turns a draw list into one flat array of floats plus a table of strings and hands both to the
 * page in a single call. Each visible command becomes a row of kStride numbers, its text or sprite
 * name replaced by an index into the table. Sprites not drawn as paths are rasterized for their
 * size on screen and uploaded before that call; uploads are kept across frames, the string table
 * is not.
 */
#include "platform/web/CanvasPainter.h"

#include <emscripten.h>

#include <cmath>

#include "platform/shared/Sprites.h"

// clang-format off
EM_JS(void, web_upload_sprite, (const char* key, const uint8_t* rgba, int w, int h), {
  OrbfallPage.painter.upload(UTF8ToString(key), HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
});
EM_JS(void, web_drop_sprite, (const char* key), {
  OrbfallPage.painter.drop(UTF8ToString(key));
});
EM_JS(void, web_paint, (const float* cmds, int count, const char** strings, int stringCount,
                        float bgR, float bgG, float bgB, float shakeX, float shakeY,
                        int vx, int vy, int vw, int vh, float scale), {
  OrbfallPage.painter.paint(cmds, count, strings, stringCount, [bgR, bgG, bgB],
                            [shakeX, shakeY], {x: vx, y: vy, w: vw, h: vh, scale: scale});
});
// clang-format on

namespace platform::web {

namespace {

// Counted in RGBA bytes, 4 a pixel: a bitmap of 512 by 512 takes 1 MiB of the 48.
constexpr size_t kMaxSpriteBytes = 48u << 20;

bool DrawnAsPath(const std::string& sprite) {
  return sprite == "square" || sprite == "circle" || sprite == "ring" || sprite == "roundrect";
}

}  // namespace

CanvasPainter::CanvasPainter(engine::Log& log)
    : _log(log),
      _uploaded(kMaxSpriteBytes, [](std::string& key) { web_drop_sprite(key.c_str()); }) {}

// Strings used again share an index: "a", "b", "a" give 0, 1, 0. The table points into the map's
// own keys, which stay where they are while more are added.
int CanvasPainter::StringIndex(const std::string& s) {
  auto [it, added] = _stringIndex.try_emplace(s, static_cast<int>(_strings.size()));
  if (added) _strings.push_back(it->first.c_str());
  return it->second;
}

// Each step of a sprite is a bitmap of its own, so "star@64" and "star@128" are uploaded and kept
// separately.
void CanvasPainter::EnsureSprite(const std::string& name, int step) {
  std::string key = name + "@" + std::to_string(step);
  if (_uploaded.Find(key)) return;
  if (!platform::shared::HasSprite(name) && _warnedUnknown.insert(name).second)
    _log.Info("renderer: unknown sprite \"" + name + "\" (drawn magenta)");
  platform::shared::Image img = platform::shared::RasterizeSprite(name, step);
  web_upload_sprite(key.c_str(), img.rgba.data(), img.width, img.height);
  _uploaded.Insert(key, key, img.rgba.size());
}

void CanvasPainter::Paint(const engine::DrawList& list, const View& view) {
  _cmds.clear();
  _cmds.reserve(list.cmds.size() * kStride);
  for (const engine::DrawCmd& c : list.cmds) {
    bool sprite = c.kind == engine::DrawCmd::Kind::Sprite;
    // A text with a clear fill is still drawn when its outline shows; a sprite goes by its own
    // alpha alone.
    if (c.color.a <= 0 && (sprite || c.outline.a <= 0)) continue;
    if (!sprite && c.text.empty()) continue;
    float step = 0;
    if (sprite && !DrawnAsPath(c.sprite)) {
      // The longer side decides the step: 40 by 20 units at scale 1.5 ask for 60 pixels.
      float px = std::max(c.size.x, c.size.y) * view.scale;
      if (px <= 0) continue;
      step = static_cast<float>(SpriteStep(px));
      EnsureSprite(c.sprite, static_cast<int>(step));
    }
    int flags = (c.bold ? 1 : 0) | (c.wrap ? 2 : 0) | (c.shrinkToFit ? 4 : 0);
    // The numbers carry no names, so the page can tell them apart only by position: a change of
    // order or of kStride must be made in its painter too.
    const float row[kStride] = {sprite ? 0.0f : 1.0f,
                                static_cast<float>(StringIndex(sprite ? c.sprite : c.text)),
                                c.center.x,
                                c.center.y,
                                c.size.x,
                                c.size.y,
                                c.rotation,
                                c.color.r,
                                c.color.g,
                                c.color.b,
                                c.color.a,
                                c.radius,
                                c.fontSize,
                                static_cast<float>(flags),
                                static_cast<float>(c.alignX),
                                static_cast<float>(c.alignY),
                                c.outline.r,
                                c.outline.g,
                                c.outline.b,
                                c.outline.a,
                                c.outlineWidth,
                                c.clip.x,
                                c.clip.y,
                                c.clip.w,
                                c.clip.h,
                                step};
    _cmds.insert(_cmds.end(), row, row + kStride);
  }
  web_paint(_cmds.data(), static_cast<int>(_cmds.size() / kStride), _strings.data(),
            static_cast<int>(_strings.size()), list.background.r, list.background.g,
            list.background.b, list.shake.x, list.shake.y, view.x, view.y, view.w, view.h,
            view.scale);
  // Cleared only after the paint call has used them, and together: the pointers in _strings lead
  // into the keys of _stringIndex.
  _strings.clear();
  _stringIndex.clear();
}

}  // namespace platform::web
