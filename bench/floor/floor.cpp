// The floors the whole-process figures are read against: what the same machine costs for the
// least a window app or a store can do. Prints one line of key=value figures per mode.
//   orbfall_floor start            a window opened and one frame presented (software renderer)
//   orbfall_floor frames N         N frames of clear-and-present alone: CPU per frame p50 / p99
//   orbfall_floor cpu PID          CPU time of process PID so far, every thread's, in nanoseconds
//                                  (the kernel's count, exited threads included)
//   orbfall_floor sqlite DIR N     N transactions of 70 upserts each on a WAL database in DIR:
//                                  commit time median and longest
#include <SDL.h>
#include <sqlite3.h>

#include <sys/types.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

long long EpochMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

// The window the game opens, with SDL's software renderer presenting through the window surface.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool Open() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer != nullptr;
  }
  void ClearAndPresent(Uint8 shade) {
    SDL_SetRenderDrawColor(renderer, shade, 0x24, 0x2c, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

int Start() {
  Window w;
  if (!w.Open()) return std::fprintf(stderr, "floor: no window (%s)\n", SDL_GetError()), 1;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  w.ClearAndPresent(0x20);
  std::printf("floor: first frame presented cpu_ms=%.1f (epoch_us=%lld)\n",
              ThreadCpuSeconds() * 1e3, EpochMicros());
  return 0;
}

int Frames(int n) {
  Window w;
  if (!w.Open()) return std::fprintf(stderr, "floor: no window (%s)\n", SDL_GetError()), 1;
  std::vector<double> cpu;
  for (int i = 0; i < n; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    double before = ThreadCpuSeconds();
    w.ClearAndPresent(static_cast<Uint8>(0x20 + (i & 1)));
    cpu.push_back(ThreadCpuSeconds() - before);
  }
  std::printf("floor: frames=%d cpu_per_frame_us p50=%.0f p99=%.0f\n", n, Quantile(cpu, 0.5) * 1e6,
              Quantile(cpu, 0.99) * 1e6);
  return 0;
}

// The store's shape: a key-value table in WAL mode, synchronous=NORMAL, one transaction per
// frame that wrote, here 70 keys each (the busiest Orbfall frames).
int Sqlite(const std::string& dir, int n) {
  sqlite3* db = nullptr;
  std::string path = dir + "/floor.db";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return std::fprintf(stderr, "floor: db\n"), 1;
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  std::vector<double> commits;
  for (int t = 0; t < n; ++t) {
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int k = 0; k < 70; ++k) {
      std::string key = "Orbfall_cell_" + std::to_string(k);
      std::string value = std::to_string((t * 31 + k) % 99);
      sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(upsert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    commits.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::printf("floor: sqlite transactions=%d commit_us median=%.1f longest=%.1f\n", n,
              Quantile(commits, 0.5) * 1e6, Quantile(commits, 1.0) * 1e6);
  return 0;
}

int ProcessCpu(pid_t pid) {
  clockid_t clock;
  timespec ts{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
    return std::fprintf(stderr, "floor: no CPU clock for process %d\n", static_cast<int>(pid)), 1;
  std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "start") return Start();
  if (mode == "frames" && argc > 2) return Frames(std::max(1, std::atoi(argv[2])));
  if (mode == "cpu" && argc > 2) return ProcessCpu(static_cast<pid_t>(std::atoi(argv[2])));
  if (mode == "sqlite" && argc > 3) return Sqlite(argv[2], std::max(1, std::atoi(argv[3])));
  std::fprintf(stderr, "usage: orbfall_floor start | frames N | cpu PID | sqlite DIR N\n");
  return 2;
}
