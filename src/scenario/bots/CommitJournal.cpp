#include "scenario/bots/CommitJournal.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace bots {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& h, const void* data, size_t size) {
  auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnvPrime;
}

void MixText(uint64_t& h, const std::string& text) {
  // The length goes in first, so that "ab" then "c" does not feed the hash the same bytes as "a"
  // then "bc".
  uint64_t size = text.size();
  Mix(h, &size, sizeof size);
  Mix(h, text.data(), text.size());
}

// This thread's CPU time so far, and how often the system took the CPU from it.
struct ThreadUsage {
  double cpuMs = 0;
  long preemptions = 0;
};
ThreadUsage UsageNow() {
  // The clock is exact; the usage counters' CPU times are sampled at the scheduler's tick.
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return {static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6,
          u.ru_nivcsw};
}

}  // namespace

uint64_t StoreDigest(const engine::PreferenceStore& store) {
  uint64_t h = kFnvOffset;
  for (auto& [key, value] : store.Values()) {
    MixText(h, key);
    // The type index keeps an int and a float with the same bytes apart.
    unsigned char slot = static_cast<unsigned char>(value.index());
    Mix(h, &slot, 1);
    std::visit(
        [&h](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>)
            MixText(h, v);
          else
            Mix(h, &v, sizeof v);
        },
        value);
  }
  return h;
}

JournalExpectation ReadJournal(const std::string& path) {
  JournalExpectation e;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // A line cut short by a kill does not parse and says nothing.
    size_t space = line.find(' ');
    // Sixteen digits must follow the space: "ok" puts the space at index 2, so that line must be
    // 19 long. Sixteen hex digits also fit the 64 bits stoull fills.
    if (space == std::string::npos || line.size() != space + 17) continue;
    std::string what = line.substr(0, space), hex = line.substr(space + 1);
    if (hex.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    uint64_t digest = std::stoull(hex, nullptr, 16);
    // After "open A" and "try B" both A and B are acceptable; "ok B" then leaves only B, while
    // "fail B" leaves only A.
    if (what == "open" || what == "ok") {
      e.any = true;
      e.committed = digest;
      e.underWay.reset();
    } else if (what == "try") {
      e.underWay = digest;
    } else if (what == "fail") {
      e.underWay.reset();
    }
  }
  return e;
}

JournalingStore::JournalingStore(engine::PreferenceStore& inner, const std::string& journalPath)
    : _inner(inner) {
  for (auto& [key, value] : inner.Values()) Preload(key, value);
  _journal = !journalPath.empty();
  if (!_journal) return;
  // A run starts a fresh journal, so that it does not grow from run to run. The new one replaces
  // the old in one rename: a kill at any moment leaves one or the other, whole.
  const std::string fresh = journalPath + ".new";
  _fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Note("open", StoreDigest(*this));
  // If the open line could not be written, Note has set _fd to -1 and the old journal keeps its
  // name. After the rename the descriptor still refers to the same file, so later notes land in
  // it.
  if (_fd >= 0 && std::rename(fresh.c_str(), journalPath.c_str()) != 0) {
    ::close(_fd);
    _fd = -1;
  }
}

JournalingStore::~JournalingStore() {
  if (_fd >= 0) ::close(_fd);
}

void JournalingStore::Note(const char* what, uint64_t digest) {
  if (_fd < 0) return;
  char line[64];
  int n = std::snprintf(line, sizeof line, "%s %016llx\n", what,
                        static_cast<unsigned long long>(digest));
  // One write per line: the kernel keeps it whatever happens to the process afterwards.
  ssize_t written = ::write(_fd, line, static_cast<size_t>(n));
  if (written != n) {
    _writeError = written < 0 ? std::strerror(errno) : "a line was cut short";
    ::close(_fd);
    _fd = -1;
  }
}

bool JournalingStore::Persist(const std::vector<Write>& writes) {
  uint64_t digest = _journal ? StoreDigest(*this) : 0;
  Note("try", digest);
  for (auto& w : writes) {
    if (!w.value) {
      _inner.DeleteKey(w.key);
      continue;
    }
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>)
            _inner.SetInt(w.key, v);
          else if constexpr (std::is_same_v<T, float>)
            _inner.SetFloat(w.key, v);
          else
            _inner.SetString(w.key, v);
        },
        *w.value);
  }
  ThreadUsage before = UsageNow();
  auto start = std::chrono::steady_clock::now();
  bool ok = _inner.Commit();
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++_times.commits;
  _times.totalMs += ms;
  if (ms > _times.longestUnpreemptedMs) {
    ThreadUsage after = UsageNow();
    if (ms > _times.longestMs) {
      _times.longestMs = ms;
      _times.longestCpuMs = after.cpuMs - before.cpuMs;
    }
    if (after.preemptions == before.preemptions) _times.longestUnpreemptedMs = ms;
  }
  Note(ok ? "ok" : "fail", digest);
  return ok;
}

}  // namespace bots
