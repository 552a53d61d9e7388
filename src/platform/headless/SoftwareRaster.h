#pragma once

#include "engine/DrawList.h"
#include "platform/headless/PngWriter.h"

namespace platform::headless {

// A plain software rendering of a draw list: shapes with soft edges, text as bars. Enough to
// see layout headless when the desktop renderer is not linked.
Image Rasterize(const engine::DrawList& list, int width, int height);

}  // namespace platform::headless
