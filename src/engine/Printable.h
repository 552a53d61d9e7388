#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a saved value, a script word, a file's contents) made fit for a message or a log
// line: control characters, DEL, the C1 controls and bytes that are not UTF-8 are written as
// escapes (\n, \t, \r, \xNN, \u009b), so nothing reaches a terminal as a command and no line
// breaks in two; past `maxChars` characters the rest is cut and its size said.
std::string Printable(std::string_view text, size_t maxChars = 200);

}  // namespace engine
