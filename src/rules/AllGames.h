#pragma once

// Every game whose rules are plain code, entered into the rules' registry (rules/Registry.h)
// under its short name. The one list of them: the app's catalogue enters them from here, and the
// score server, which links the rules alone, does the same.
namespace rules {

// Enters every game's rules; calling it again changes nothing.
void RegisterAllGames();

}  // namespace rules
