#pragma once

#include <string>

namespace orbfall_app {

// `--submit-record FILE --server URL [--name NAME]`: sends a game's record to a score server
// as a new player of that name, waits for its verdict and prints it; the exit code (0 ranked,
// 1 refused, rejected or not reached).
int SubmitRecordFile(const std::string& path, const std::string& server, const std::string& name);

}  // namespace orbfall_app
