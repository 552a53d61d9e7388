#pragma once

#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes from the system's generator, as lower-case hex.
std::string RandomHex(size_t bytes);
// A random 63-bit number (a seed), from the same generator.
uint64_t RandomSeed();
// SHA-256 of `data`, lower-case hex.
std::string Sha256Hex(std::string_view data);

}  // namespace server
