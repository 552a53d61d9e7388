#pragma once

// The games whose rules are plain code, entered into the rules' registry (rules/Registry.h) under
// their short names: what `orbfall --check-record` replays a record with.
namespace catalogue {

// Enters every game's rules; calling it again changes nothing.
void RegisterRules();

}  // namespace catalogue
