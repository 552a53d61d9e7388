#pragma once

// Reading the plain "a;b;c" texts the framework keeps in the save store (daily book, statistics).

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

namespace textfields {

// The whole text as a number, or false (an empty text, a sign alone, anything after the digits).
inline bool ParseInt(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The pieces between the separators, empty ones included ("a;;b" is three pieces).
inline std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (true) {
    size_t end = text.find(sep, begin);
    parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

}  // namespace textfields
