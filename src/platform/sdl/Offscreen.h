#pragma once

#include <string>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "platform/shared/Sprites.h"

namespace platform::sdl {

using shared::Image;

// Draws the list with the same renderer the window uses, but SDL's software renderer on a memory
// surface: no display, no video driver needed. The canvas is letterboxed into width x height.
bool RenderToImage(const engine::DrawList& list, int width, int height, Image* out,
                   engine::Log& log);

// The same, written as a PNG file. Logs and returns false when it cannot.
bool RenderToPng(const engine::DrawList& list, const std::string& path, int width, int height,
                 engine::Log& log);

}  // namespace platform::sdl
