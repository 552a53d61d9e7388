/*
 * Fans each line out to the sinks, after storing it in memory while keeping is on. The stored copy
 * is the text as given; the two built-in sinks write it escaped and cut through Printed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <memory>

#include "engine/Printable.h"

namespace engine {

void Log::Info(std::string_view line) {
  if (_keep) {
    // The oldest line goes first, so with a bound of 3 the deque never grows past 3 here.
    if (_keepAtMost > 0 && _lines.size() >= _keepAtMost) _lines.pop_front();
    _lines.emplace_back(line);
  }
  for (auto& sink : _sinks) sink(line);
}

bool Log::Contains(std::string_view fragment) const {
  for (auto& l : _lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

std::string Log::Printed(std::string_view line) {
  return Printable(line, kMaxPrintedChars);
}

Log::Sink Log::StderrSink() {
  return [](std::string_view line) {
    std::string printed = Printed(line);
    std::fprintf(stderr, "%s\n", printed.c_str());
  };
}

Log::Sink Log::FileSink(const std::string& path) {
  // Copies of the sink share one FILE, closed with the last of them. The deleter also runs for a
  // failed fopen, hence its null test.
  std::shared_ptr<FILE> file(std::fopen(path.c_str(), "a"), [](FILE* f) {
    if (f) std::fclose(f);
  });
  return [file](std::string_view line) {
    if (!file) return;
    std::string printed = Printed(line);
    std::fprintf(file.get(), "%s\n", printed.c_str());
    std::fflush(file.get());
  };
}

}  // namespace engine
