/*
 * Gives a test its own folder on disk for the life of an object: the constructor makes it, the
 * path helpers name files in it, and the destructor deletes it. Copying is deleted because two
 * owners of one path would both remove it.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace storetest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps test processes that run at once apart; the atomic counter separates
    // folders made within one process.
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("orbfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    // With an error code the removal reports failure instead of throwing, since an exception
    // leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::string Str() const { return _path.string(); }
  std::string operator/(const std::string& name) const { return (_path / name).string(); }

  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace storetest
