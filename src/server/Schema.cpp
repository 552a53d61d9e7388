/*
 * Holds the SQL of the tables as a list of steps and takes the latest version from its last entry.
 * A store compares its own version with that number and runs just the steps above it, so a new
 * step goes at the end with a higher version. Editing a step changes nothing in a store that has
 * already passed it.
 */
#include "server/Schema.h"

#include <algorithm>

namespace server {

const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> all = {
      {1,
       "CREATE TABLE players (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL UNIQUE, "
       "name TEXT NOT NULL, created BIGINT NOT NULL);"
       "CREATE TABLE seeds (game TEXT NOT NULL, seed BIGINT NOT NULL, player TEXT NOT NULL, "
       "issued BIGINT NOT NULL, submission BIGINT, PRIMARY KEY (game, seed));"
       "CREATE TABLE submissions (id {id}, player TEXT NOT NULL, game TEXT NOT NULL, "
       "board TEXT NOT NULL, digest TEXT NOT NULL UNIQUE, record TEXT NOT NULL, "
       "claimed BIGINT NOT NULL, seed BIGINT NOT NULL, status TEXT NOT NULL, "
       "reason TEXT NOT NULL DEFAULT '', score BIGINT NOT NULL DEFAULT 0, "
       "level INTEGER NOT NULL DEFAULT 0, created BIGINT NOT NULL, finished BIGINT);"
       "CREATE INDEX submissions_pending ON submissions (status, id);"
       "CREATE TABLE scores (game TEXT NOT NULL, board TEXT NOT NULL, player TEXT NOT NULL, "
       "score BIGINT NOT NULL, level INTEGER NOT NULL, submission BIGINT NOT NULL, "
       "at BIGINT NOT NULL, PRIMARY KEY (game, board, player));"
       "CREATE INDEX scores_rank ON scores (game, board, score DESC, at);"
       "CREATE TABLE achievements (player TEXT NOT NULL, id TEXT NOT NULL, at BIGINT NOT NULL, "
       "PRIMARY KEY (player, id));"},
      // The counted daily of each player, game and day: the first one sent.
      {2,
       "CREATE TABLE dailies (game TEXT NOT NULL, day TEXT NOT NULL, player TEXT NOT NULL, "
       "submission BIGINT NOT NULL, PRIMARY KEY (game, day, player));"},
  };
  return all;
}

// Relies on the list being in ascending order, since it reads the last entry and does not search
// for the highest.
int LatestSchema() {
  return Migrations().back().version;
}

// The match is exact and case-sensitive. A table added by a new step needs its name here too, or
// Count() refuses it.
bool KnownTable(const std::string& table) {
  static const char* names[] = {"players", "seeds",        "submissions",
                                "scores",  "achievements", "dailies"};
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return table == n; });
}

}  // namespace server
