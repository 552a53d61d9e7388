/*
 * Draws random ids and seeds from OpenSSL's generator and hashes text with SHA-256, with the byte
 * results written as hex; a failing OpenSSL call throws instead of returning a value.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace server {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[p[i] >> 4];
    out[2 * i + 1] = digits[p[i] & 15];
  }
  return out;
}

void Fill(unsigned char* p, size_t n) {
  // RAND_bytes returns 1 only on success; otherwise the buffer must not be used, so the caller
  // gets an exception.
  if (RAND_bytes(p, static_cast<int>(n)) != 1)
    throw std::runtime_error("the system's random generator failed");
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  Fill(buffer.data(), bytes);
  return Hex(buffer.data(), bytes);
}

uint64_t RandomSeed() {
  unsigned char b[8];
  Fill(b, sizeof b);
  uint64_t v = 0;
  for (unsigned char c : b) v = (v << 8) | c;
  // Dropping the lowest bit leaves 0 to 2^63-1, so the store's cast to int64_t cannot turn
  // negative.
  return v >> 1;  // fits a signed 64-bit column
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return Hex(digest, n);
}

}  // namespace server
