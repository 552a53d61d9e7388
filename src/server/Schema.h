#pragma once

#include <string>
#include <vector>

namespace server {

// The store's schema, one step per version: a store at version N runs the steps after N in
// order, in one transaction with the version it reaches, so a store of an older server
// is brought up to date when a newer one opens it (and a newer store is refused by an older
// server). The text is the common part of SQLite's and PostgreSQL's dialects; `{id}` stands for
// the auto-numbered key.
struct Migration {
  int version;
  std::string sql;
};
const std::vector<Migration>& Migrations();
int LatestSchema();

// The names of the tables Count() answers for.
bool KnownTable(const std::string& table);

}  // namespace server
