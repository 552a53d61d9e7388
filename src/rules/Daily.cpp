/*
 * Hashes a game's name and a date into a repeatable seed, keeping no state between calls.
 */
#include "rules/Daily.h"

namespace rules {

uint64_t DailySeed(const std::string& game, const std::string& date) {
  const std::string text = "orbfall-daily/" + game + "/" + date;
  uint64_t h = 0xcbf29ce484222325ULL;
  // Unsigned bytes keep a char above 127 from being sign-extended into the high bits.
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h += 0x9e3779b97f4a7c15ULL;
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h >> 1;
}

}  // namespace rules
