// Compiled by the RulesLayer tests (tests/CMakeLists.txt) with the rules layer's include path
// alone: PROBE_HEADER names the header a rules file tries to include.
#include PROBE_HEADER

int RulesIncludeProbe() { return 0; }
