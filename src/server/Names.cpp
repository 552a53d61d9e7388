/*
 * Validates display names and escapes text for HTML. CheckName trims spaces, then walks the name
 * one code point at a time, so the length limit counts code points rather than bytes and each code
 * point is tested for being invisible or markup. The caller's string is replaced only after all
 * checks have passed.
 */
#include "server/Names.h"

#include <cstdint>

namespace server {

namespace {

// Reads one UTF-8 code point at `i`; false for a malformed or overlong sequence.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  const auto b = static_cast<unsigned char>(s[i]);
  // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
  // start a sequence.
  int n = b < 0x80             ? 0
          : (b & 0xE0) == 0xC0 ? 1
          : (b & 0xF0) == 0xE0 ? 2
          : (b & 0xF8) == 0xF0 ? 3
                               : -1;
  if (n < 0 || s.size() - i <= static_cast<size_t>(n)) return false;
  // The mask keeps the lead byte's payload, and each further byte adds six bits: C3 A9 gives 3,
  // then (3 << 6) | 0x29 = 0xE9.
  cp = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The smallest value that needs each length; C0 AF decodes to 0x2F, below 0x80, and is refused
  // as overlong.
  static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<size_t>(n) + 1;
  return true;
}

// Covers control codes, the soft hyphen, zero-width and direction marks, line separators, the byte
// order mark, annotation marks and private-use ranges.
bool Invisible(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000;
}

}  // namespace

bool CheckName(std::string& name, std::string& why) {
  size_t begin = name.find_first_not_of(' ');
  size_t end = name.find_last_not_of(' ');
  std::string_view s = begin == std::string::npos
                           ? std::string_view()
                           : std::string_view(name).substr(begin, end - begin + 1);
  if (s.empty()) return why = "the name is empty", false;
  // A code point takes at most 4 bytes, so more than 96 bytes cannot fit the limit and needs no
  // decoding.
  if (s.size() > kMaxNameCharacters * 4)
    return why = "the name is longer than 24 characters", false;
  size_t count = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    if (!NextCodePoint(s, i, cp)) return why = "the name is not valid UTF-8 text", false;
    if (Invisible(cp)) return why = "the name holds a control or invisible character", false;
    if (cp == '<' || cp == '>' || cp == '&' || cp == '"' || cp == '\'' || cp == '`' || cp == '\\')
      return why = "the name holds one of < > & \" ' ` \\", false;
    ++count;
  }
  if (count > kMaxNameCharacters) return why = "the name is longer than 24 characters", false;
  // s points into name, so a separate string is built before name is overwritten.
  name = std::string(s);
  return true;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the & of an entity just written is not escaped again. UTF-8 bytes
  // from 0x80 up match no case and pass through.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace server
