#pragma once

#include <charconv>
#include <string_view>

namespace rules {

// Whole numbers apart by white space, read one after the other as `in >> n` reads them from a
// stream (an optional sign, then digits; what follows the digits is the next read's), with no
// stream: a saved state's numbers.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : _text(text) {}

  // The next number, false at the end, at a word that does not start with one, or at one out of
  // the type's range.
  template <class Int>
  bool Next(Int& value) {
    SkipSpace();
    size_t at = _at;
    if (at < _text.size() && _text[at] == '+') ++at;
    const char* end = _text.data() + _text.size();
    auto [stop, ec] = std::from_chars(_text.data() + at, end, value);
    if (ec != std::errc()) return false;
    _at = static_cast<size_t>(stop - _text.data());
    return true;
  }
  // Nothing but white space left.
  bool AtEnd() {
    SkipSpace();
    return _at == _text.size();
  }

 private:
  void SkipSpace() {
    while (_at < _text.size() && (_text[_at] == ' ' || (_text[_at] >= '\t' && _text[_at] <= '\r')))
      ++_at;
  }
  std::string_view _text;
  size_t _at = 0;
};

}  // namespace rules
