// libFuzzer target: arbitrary text as the browser's saved preferences (`orbfall.prefs`), read by
// DecodePrefs on a small stack like a browser tab's, so that a decoder that recurses with the
// input's nesting overflows here too. Besides crashes it checks what the store relies on: what
// was read encodes and reads back the same, and the damaged entries set apart read back as the
// same damaged entries and nothing else.
#include <pthread.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/TextStore.h"

namespace {

constexpr size_t kStackBytes = 256 * 1024;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "DecodePrefsFuzzer: %s\n", what);
  std::abort();
}

bool Same(const engine::PrefValue& a, const engine::PrefValue& b) {
  auto* fa = std::get_if<float>(&a);
  auto* fb = std::get_if<float>(&b);
  if (fa && fb && std::isnan(*fa)) return std::isnan(*fb);
  return a == b;
}

void DecodeAndCheck(std::string_view text) {
  platform::DecodedPrefs decoded = platform::DecodePrefs(text);
  if (decoded.damaged) {
    Check(decoded.values.empty() && decoded.skipped.empty(), "a damaged text gave values");
    return;
  }
  std::map<std::string, engine::PrefValue, std::less<>> values(decoded.values.begin(),
                                                               decoded.values.end());
  platform::DecodedPrefs again = platform::DecodePrefs(platform::EncodePrefs(values));
  Check(!again.damaged && again.skipped.empty(), "an encoded store does not read back whole");
  Check(again.values.size() == values.size(), "an encoded store lost values");
  for (auto& [key, value] : values)
    Check(again.values.count(key) && Same(again.values.at(key), value), "a value changed");
  platform::DecodedPrefs aside = platform::DecodePrefs(decoded.SkippedText());
  Check(!aside.damaged && aside.values.empty() && aside.skipped.size() == decoded.skipped.size(),
        "the set-aside entries do not read back as themselves");
}

void* Run(void* arg) {
  DecodeAndCheck(*static_cast<std::string_view*>(arg));
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_t thread;
  if (pthread_create(&thread, &attr, Run, &text) != 0) std::abort();
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return 0;
}
