#include "engine/Log.h"

#include <cstdio>
#include <memory>

namespace engine {

void Log::Info(std::string_view line) {
  if (_keep) {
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

Log::Sink Log::StderrSink() {
  return [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
}

Log::Sink Log::FileSink(const std::string& path) {
  std::shared_ptr<FILE> file(std::fopen(path.c_str(), "a"), [](FILE* f) {
    if (f) std::fclose(f);
  });
  return [file](std::string_view line) {
    if (!file) return;
    std::fprintf(file.get(), "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file.get());
  };
}

}  // namespace engine
