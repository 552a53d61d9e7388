#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Outside text (a saved value, a script word, a file's contents) made fit for a message or a log
// line: control characters, DEL, the C1 controls and bytes that are not UTF-8 are written as
// escapes (\n, \t, \r, \xNN, \u009b), so nothing reaches a terminal as a command and no line
// breaks in two; past `maxChars` characters the rest is cut and its size said.
std::string Printable(std::string_view text, size_t maxChars = 200);

// A number as a stream writes it by default (six significant digits, "%g"): 0.5, 12, 1e+06.
std::string ShortNumber(double value);

// The words of a line, split at spaces and tabs (what `in >> word` reads one by one).
std::vector<std::string> Words(std::string_view line);

}  // namespace engine
