// Cost of the end-of-frame commit of the preference store: a frame that writes an Orbfall board
// (70 cells) and a frame that wrote nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/store/SqlitePreferenceStore.h"

namespace {

// A temporary folder named after the process id, so that parallel runs do not share one. Leftovers
// are removed on entry and the folder again on exit; declare it before the store, which is then
// destroyed first.
class BenchFolder {
 public:
  BenchFolder()
      : _path(std::filesystem::temp_directory_path() /
              ("orbfall-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_path);
  }
  ~BenchFolder() { std::filesystem::remove_all(_path); }
  std::string Str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

// Seven columns by ten rows give the 70 keys.
std::vector<std::string> BoardKeys() {
  std::vector<std::string> keys;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 10; ++y)
      keys.push_back("orbfsbnbr" + std::to_string(x) + "_" + std::to_string(y) + "g");
  return keys;
}

void BM_CommitFrameWith70Writes(benchmark::State& state) {
  BenchFolder folder;
  engine::Log log;
  platform::SqlitePreferenceStore store(folder.Str(), &log);
  auto keys = BoardKeys();
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (auto& key : keys) store.SetInt(key, value);
    // A commit that meets the checkpoint thread restarting the journal is put off (in the game
    // its writes join the next frame's). Frames come far faster here than in the game, so the
    // checkpoint is waited for outside the timing and the commit made again: each iteration
    // times one commit that went through. Anything else is a failure.
    int64_t deferred = store.DeferredCommits();
    bool failed = false;
    while (!store.Commit()) {
      if (store.DeferredCommits() == deferred) {
        failed = true;
        break;
      }
      deferred = store.DeferredCommits();
      state.PauseTiming();
      store.WaitForCheckpoints();
      state.ResumeTiming();
    }
    if (failed) {
      state.SkipWithError("commit failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.counters["put_off"] = static_cast<double>(store.DeferredCommits());
}
BENCHMARK(BM_CommitFrameWith70Writes);

void BM_CommitEmptyFrame(benchmark::State& state) {
  BenchFolder folder;
  engine::Log log;
  platform::SqlitePreferenceStore store(folder.Str(), &log);
  for (auto& key : BoardKeys()) store.SetInt(key, 99);
  // Commits the 70 preparing writes outside the timed loop, so the timed commits find nothing new
  // to write.
  store.Commit();
  for (auto _ : state) benchmark::DoNotOptimize(store.Commit());
}
BENCHMARK(BM_CommitEmptyFrame);

}  // namespace
