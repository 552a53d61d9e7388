/*
 * Reads a file whole within a byte limit, returning its contents or a reason through the error
 * pointer. Type and size are checked on the opened descriptor, not the path, so they describe the
 * very file that is read.
 */
#include "engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// `error` may be null; the reason is then dropped.
std::optional<std::string> Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// Uses a larger unit only when it divides evenly: 4194304 gives "4 MiB", 1536 gives "1536 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}
}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(error, std::string("cannot be opened: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(error, S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file");
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return Fail(error, "is larger than " + SizeText(maxBytes));
  }
  // The size may change while it is read: read one byte past the limit to notice a file grown.
  std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t used = 0;
  while (used <= maxBytes) {
    // A full buffer must grow before the next read, since a read of zero bytes would look like the
    // end of the file. With a limit of 10 and a 4-byte file that keeps growing, the sizes are 5,
    // 10, 11.
    if (used == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
    ssize_t got = ::read(fd, text.data() + used, text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, because close may overwrite errno.
      int code = errno;
      ::close(fd);
      return Fail(error, std::string("cannot be read: ") + std::strerror(code));
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  ::close(fd);
  if (used > maxBytes) return Fail(error, "is larger than " + SizeText(maxBytes));
  text.resize(used);
  return text;
}

}  // namespace engine
