#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform log: free text lines to any number of sinks.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  void Info(std::string_view line);
  void AddSink(Sink sink) { _sinks.push_back(std::move(sink)); }
  // Keeps every line in memory (tests, scenario dumps).
  void KeepLines(bool keep) { _keep = keep, _keepAtMost = 0; }
  // Keeps only the latest `lines` lines in memory, for a session that runs for hours; the sinks
  // still see every line.
  void KeepRecent(size_t lines) { _keep = lines > 0, _keepAtMost = lines; }
  const std::deque<std::string>& Lines() const { return _lines; }
  bool Contains(std::string_view fragment) const;
  void ClearLines() { _lines.clear(); }

  // Both write each line as Printed: one line, nothing a terminal takes for a command.
  static Sink StderrSink();
  // Appends to a file; opens it once.
  static Sink FileSink(const std::string& path);
  // A line as a terminal or a log file gets it: control characters escaped, so that no text in
  // it can start a line of its own, and at most kMaxPrintedChars characters.
  static constexpr size_t kMaxPrintedChars = 4000;
  static std::string Printed(std::string_view line);

 private:
  std::vector<Sink> _sinks;
  std::deque<std::string> _lines;
  bool _keep = true;
  size_t _keepAtMost = 0;  // 0: no bound
};

}  // namespace engine
