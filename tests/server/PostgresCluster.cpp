/*
 * Runs a throwaway PostgreSQL server for the tests by calling its command line tools through a
 * shell. Start finds the tools, makes a temporary folder, picks an unprivileged user when run as
 * root, lets initdb fill the folder and leaves the launch to Restart. The commands go through Run,
 * and the destructor stops the server before it deletes the files under it.
 */
#include "PostgresCluster.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace servertest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPort = "5432";

// A missing folder sets `ec` and leaves the loop empty; the empty result is what Start reports as
// "no PostgreSQL found".
std::string FindBin() {
  std::error_code ec;
  std::string best;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    fs::path bin = e.path() / "bin";
    if (fs::exists(bin / "initdb") && bin.string() > best) best = bin.string();
  }
  return best;
}

}  // namespace

PostgresCluster::~PostgresCluster() {
  if (_running) {
    bool ok = false;
    Run("'" + _bin + "/pg_ctl' -D '" + _folder + "/data' -m immediate stop", ok);
  }
  if (!_folder.empty()) {
    std::error_code ec;
    fs::remove_all(_folder, ec);
  }
}

// Standard error is merged into the returned text so that a failure can be shown with its reason.
// `ok` is true only for exit status 0.
std::string PostgresCluster::Run(const std::string& command, bool& ok) const {
  std::string line = _asUser.empty() ? command : "runuser -u " + _asUser + " -- " + command;
  line += " 2>&1";
  std::string out;
  if (FILE* p = popen(line.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ok = pclose(p) == 0;
  } else {
    ok = false;
  }
  return out;
}

bool PostgresCluster::Start(std::string& error) {
  _bin = FindBin();
  if (_bin.empty()) {
    error = "no PostgreSQL found under /usr/lib/postgresql (Debian's postgresql package)";
    return false;
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/orbfall-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    error = "no temporary folder";
    return false;
  }
  _folder = pattern;
  if (geteuid() == 0) {
    // initdb refuses root: the cluster belongs to an unprivileged user.
    const passwd* pw = getpwnam("postgres");
    if (!pw) pw = getpwnam("nobody");
    if (!pw || chown(_folder.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      error = "no unprivileged user to run PostgreSQL as";
      return false;
    }
    _asUser = pw->pw_name;
  }
  bool ok = false;
  std::string out = Run("'" + _bin + "/initdb' -D '" + _folder +
                            "/data' -U orbfall -A trust -E UTF8 --no-instructions --no-sync",
                        ok);
  if (!ok) {
    error = "initdb failed: " + out;
    return false;
  }
  if (!Restart()) {
    error = "pg_ctl start failed";
    return false;
  }
  return true;
}

// Also does the first start: `_running` is still false then and the stop is skipped. -w waits
// until the server is ready, so a caller can connect at once.
bool PostgresCluster::Restart() {
  bool ok = false;
  if (_running) Run("'" + _bin + "/pg_ctl' -D '" + _folder + "/data' -m fast -w stop", ok);
  std::string out = Run("'" + _bin + "/pg_ctl' -D '" + _folder + "/data' -l '" + _folder +
                            "/log' -w -o \"-k " + _folder + " -p " + kPort +
                            " -c listen_addresses='' -c fsync=off -c shared_buffers=16MB\" start",
                        ok);
  _running = ok;
  if (!ok) std::fprintf(stderr, "%s\n", out.c_str());
  return ok;
}

std::string PostgresCluster::Url() const {
  return "postgresql://orbfall@/postgres?host=" + _folder + "&port=" + kPort;
}

}  // namespace servertest
