#pragma once

#include <string>

namespace servertest {

// A PostgreSQL cluster of its own in a temporary folder (Debian's initdb and pg_ctl), listening
// on a socket in that folder only; as root it runs as the "postgres" user, which initdb asks for.
// Stopped and removed when it goes.
class PostgresCluster {
 public:
  PostgresCluster() = default;
  ~PostgresCluster();
  // False with the reason in `error` when it could not be started.
  bool Start(std::string& error);
  std::string Url() const;
  // Stops and starts the server on the same files (a database restart).
  bool Restart();

 private:
  std::string Run(const std::string& command, bool& ok) const;
  std::string _bin, _folder, _asUser;
  bool _running = false;
};

}  // namespace servertest
