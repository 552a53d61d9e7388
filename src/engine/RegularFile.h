#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file that the app takes from disk (a locale, a palette, a manifest). Only a
// regular file of at most maxBytes is read: a folder, a FIFO, a device or a file too large gives
// nullopt and, in *error, why. Opening never waits for a writer, so a frame never stalls on it.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error);

}  // namespace engine
