#pragma once

#include <cstdint>
#include <string>

namespace server {

// A game of Block Stack played through its rules on `seed`: `moves` stops of the row where it
// keeps most blocks (fewer when the game ends first), as a client would submit it. For the
// server's suite and its load test: any number of legal records, each on its own seed.
struct SampleGame {
  std::string text;  // the record as base64
  int64_t score = 0;
  int level = 1;
  long moves = 0;
};
SampleGame PlayBlockStack(uint64_t seed, int moves, int64_t coins = 0);

}  // namespace server
