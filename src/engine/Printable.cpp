/*
 * Text helpers for messages and logs. Printable decodes its input one UTF-8 sequence at a time and
 * writes each as it stands or as an escape; the others format a number and split a line into
 * words.
 */
#include "engine/Printable.h"

#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when it is not one.
size_t Utf8At(std::string_view text, size_t i, uint32_t& cp) {
  auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return cp = lead, 1;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass 10FFFF, so none of them
  // counts as a lead byte.
  size_t more = lead >= 0xC2 && lead <= 0xDF   ? 1
                : (lead & 0xF0) == 0xE0        ? 2
                : lead >= 0xF0 && lead <= 0xF4 ? 3
                                               : 0;
  if (more == 0 || i + more >= text.size()) return 0;
  // The mask keeps the lead's payload bits. For E2 82 AC, `more` is 2 and the mask 0x0F, so cp
  // goes 0x2, 0x82, 0x20AC.
  cp = lead & (0x3F >> more);
  for (size_t k = 1; k <= more; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range, which the bit patterns
  // alone let through.
  if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return more + 1;
}

void Hex(std::string& out, const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

}  // namespace

std::string ShortNumber(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !space(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

std::string Printable(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0, i = 0;
  for (; i < text.size() && chars < maxChars; ++chars) {
    uint32_t cp = 0;
    size_t length = Utf8At(text, i, cp);
    // Only the one bad byte is consumed, so decoding picks up again at the very next byte. An
    // escape counts as one character towards maxChars, so the output can be longer than that.
    if (length == 0) {
      Hex(out, "\\x%02x", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (cp == '\n')
      out += "\\n";
    else if (cp == '\t')
      out += "\\t";
    else if (cp == '\r')
      out += "\\r";
    else if (cp < 0x20 || cp == 0x7F)
      Hex(out, "\\x%02x", cp);
    else if (cp >= 0x80 && cp <= 0x9F)
      Hex(out, "\\u%04x", cp);
    else
      out.append(text.substr(i, length));
    i += length;
  }
  // The size given is that of the whole text, not of the part cut off.
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
