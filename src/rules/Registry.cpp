/*
 * Keeps a process-wide list of rules keyed by game name and checks record bytes against it. A
 * check decodes the bytes, finds the game's entry, compares rules versions and then replays, so
 * the rules see a record of their own game and version. A game has to be registered before its
 * records can be checked.
 */
#include "rules/Registry.h"

#include <algorithm>

namespace rules {

namespace {

std::vector<RulesEntry>& Entries() {
  // Built on first use, so an entry can be registered even while other statics are still being
  // initialised.
  static std::vector<RulesEntry> entries;
  return entries;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
  return all.empty() ? "none" : all;
}

}  // namespace

void RegisterRules(RulesEntry entry) {
  auto& all = Entries();
  auto it = std::find_if(all.begin(), all.end(), [&](auto& e) { return e.game == entry.game; });
  // Replacing in place keeps one entry per name and the list's order.
  if (it != all.end())
    *it = std::move(entry);
  else
    all.push_back(std::move(entry));
}

// The pointer goes into the list itself: registering a new game may reallocate the list and leave
// it dangling.
const RulesEntry* FindRules(std::string_view game) {
  for (const auto& e : Entries())
    if (e.game == game) return &e;
  return nullptr;
}

std::vector<std::string> RulesGames() {
  std::vector<std::string> names;
  for (const auto& e : Entries()) names.push_back(e.game);
  return names;
}

CheckResult CheckRecord(std::string_view bytes) {
  CheckResult result;
  Record record;
  // The code starts at 1, so every early return reports a failure.
  if (!Record::Decode(bytes, record, result.error)) return result;
  const RulesEntry* rules = FindRules(record.game);
  if (!rules) {
    result.error =
        "a record of '" + record.game +
        "', a game without rules in this version (games with rules: " + Joined(RulesGames()) + ")";
    return result;
  }
  if (record.rulesVersion != rules->version) {
    result.error = "a record of " + record.game + " under rules version " +
                   std::to_string(record.rulesVersion) +
                   (record.rulesVersion > rules->version ? ", newer than" : ", not") +
                   " this version's rules (version " + std::to_string(rules->version) + ")";
    return result;
  }
  const Start& s = record.start;
  result.out = "record: " + record.game + " rules version " + std::to_string(record.rulesVersion) +
               ", level " + std::to_string(s.level) + (s.rush ? " rush" : "") + ", seed " +
               std::to_string(s.seed) +
               (s.draws ? " after " + std::to_string(s.draws) + " draws" : "") + ", coins " +
               std::to_string(s.coins) + (s.state.empty() ? "" : ", continued from a saved game") +
               ", " + std::to_string(record.entries.size()) + " entries\n";
  ReplayResult r = rules->replay(record);
  // The record was readable, so a refused entry is told in the output, not in the error.
  if (r.refused >= 0) {
    // An event or a refused start has move number 0 and falls back to the entry: refused 4 reads
    // "entry 5".
    result.out += "record: " + record.game + " " +
                  (r.refusedMove > 0 ? "move " + std::to_string(r.refusedMove)
                                     : "entry " + std::to_string(r.refused + 1)) +
                  " is not legal: " + r.why + "\n";
    result.out += "record: " + record.game + " stopped at score " + std::to_string(r.score) +
                  " level " + std::to_string(r.level) + " after " + std::to_string(r.moves) +
                  " legal moves\n";
    return result;
  }
  if (r.over) result.out += "record: " + record.game + " game over\n";
  result.out += "record: " + record.game + " score " + std::to_string(r.score) + " level " +
                std::to_string(r.level) + " moves " + std::to_string(r.moves) + "\n";
  result.code = 0;
  return result;
}

}  // namespace rules
