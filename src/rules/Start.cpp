/*
 * Makes and bounds-checks the start of a game record, and turns whole numbers into spaced text and
 * back. The text does not say how many numbers it holds, so its reader has to be told.
 */
#include "rules/Start.h"

#include <cstdint>

#include "rules/NumberReader.h"

namespace rules {

Record RecordAt(const std::string& game, uint32_t rulesVersion, uint64_t seed, uint64_t draws) {
  Record record;
  record.game = game;
  record.rulesVersion = rulesVersion;
  record.start.seed = seed;
  record.start.draws = draws;
  return record;
}

bool StartsWithin(const Start& start, uint64_t mostDraws, std::string* why) {
  if (start.draws <= mostDraws) return true;
  if (why)
    *why = "it starts " + std::to_string(start.draws) +
           " draws into its random stream, further than any game goes";
  return false;
}

bool StartIsSound(const Start& start, uint64_t mostDraws, const std::string& coins,
                  std::string* why) {
  auto no = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (start.level < 1 || start.level > 1000000)
    return no("its level " + std::to_string(start.level) + " is none");
  // The upper bound lets the coins be narrowed to a 32-bit int without loss.
  if (start.coins < 0 || start.coins > INT32_MAX) return no("its " + coins + " are out of range");
  return StartsWithin(start, mostDraws, why);
}

std::string NumbersText(const std::vector<int64_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) text += ' ';
    text += std::to_string(numbers[i]);
  }
  return text;
}

bool ReadNumbers(const std::string& text, size_t count, std::vector<int64_t>& numbers) {
  // The caller's vector is overwritten before anything is read, so its old values are gone even on
  // failure.
  numbers.assign(count, 0);
  NumberReader in(text);
  for (int64_t& n : numbers)
    if (!in.Next(n)) return false;
  return in.AtEnd();
}

}  // namespace rules
