/*
 * Plays greedily, recording each move as it is applied, so the text, score and level all come from
 * one sequence of moves.
 */
#include "server/SampleGame.h"

#include "games/blockstack/rules/Rules.h"

namespace server {

SampleGame PlayBlockStack(uint64_t seed, int moves, int64_t coins) {
  namespace bs = blockstack::rules;
  rules::Record record = bs::NewRecord(rules::Random(seed));
  record.start.coins = coins;
  bs::State s = bs::NewGame(rules::Random(seed));
  std::vector<bs::Step> steps;
  SampleGame game;
  while (game.moves < moves && !s.over) {
    bs::Move best;
    // Starts below zero so that a stop keeping 0 blocks can still be chosen; on a tie the smallest
    // n wins.
    int most = -1;
    for (long n = 1; n <= 2 * bs::kWidth; ++n)
      if (int stays = bs::StaysAfter(s, n); stays > most) most = stays, best.steps = n;
    steps.clear();
    bs::Apply(s, best, steps);
    record.entries.push_back(bs::Encode(best));
    ++game.moves;
  }
  game.text = rules::Record::ToText(record.Encode());
  game.score = s.score;
  game.level = s.level;
  return game;
}

}  // namespace server
