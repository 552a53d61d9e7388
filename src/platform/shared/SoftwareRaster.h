#pragma once

#include "engine/DrawList.h"
#include "platform/shared/PngWriter.h"

namespace platform::shared {

// A plain software rendering of a draw list: shapes with soft edges, text as bars. Enough to
// see layout headless when the desktop renderer is not linked.
Image Rasterize(const engine::DrawList& list, int width, int height);

}  // namespace platform::shared
