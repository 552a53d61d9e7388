// libFuzzer target: arbitrary bytes as a game record, read as they come (damaged, cut, foreign:
// refused with a reason, never a crash) and again with their length and checksum made right, so
// that the reader's fields and every game's replay see arbitrary values too. What reads as a
// record writes back to the same bytes, and its replay through the game's rules ends or names
// the first entry it refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/Record.h"
#include "rules/Registry.h"
#include "scenario/GameRules.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "RecordFuzzer: %s\n", what);
  std::abort();
}

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xffffffffu;
}

void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// A replay skips the random stream to where the record says; far skips only cost time.
bool Quick(const rules::Record& r) {
  if (r.start.draws > 100'000 || r.entries.size() > 4000) return false;
  for (const rules::Entry& e : r.entries)
    for (int i = 0; i < e.count; ++i)
      if (e.values[i] > 100'000 || e.values[i] < -100'000) return false;
  return true;
}

void Read(std::string_view bytes) {
  rules::Record record;
  std::string error;
  if (!rules::Record::Decode(bytes, record, error)) {
    Check(!error.empty(), "a refused record says no reason");
    return;
  }
  const std::string again = record.Encode();
  Check(again == bytes, "a record read back does not write the same bytes");
  if (!Quick(record)) return;
  rules::CheckResult result = rules::CheckRecord(bytes);
  Check(result.code == 0 || result.code == 1, "a check ends with a code other than 0 or 1");
  Check(result.code == 1 || result.out.rfind("record: ") != std::string::npos,
        "a record played through prints no last line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (catalogue::RegisterRules(), true);
  (void)registered;
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  Read(raw);
  // The same bytes after a record's header (magic, format 1, length), with the length and the
  // checksum made right.
  std::string bytes("OFRC\x01", 5);
  bytes.append(4, '\0');
  bytes.append(raw);
  bytes.append(4, '\0');
  Put32(bytes, 5, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, bytes.size() - 4, Crc32(std::string_view(bytes).substr(0, bytes.size() - 4)));
  Read(bytes);
  return 0;
}
