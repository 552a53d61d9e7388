#pragma once

#include <string>
#include <vector>

namespace rules {

// The words of a board written as text: rows top first, one a line, cells apart by spaces; blank
// lines do not count. False, with `why`, unless there are `height` rows of `width` words each
// (`cell` names a word in the reason: "cells", "tiles").
bool BoardWords(const std::string& text, int width, int height, const char* cell,
                std::vector<std::vector<std::string>>& rows, std::string* why);

}  // namespace rules
