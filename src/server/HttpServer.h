#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "server/Api.h"

namespace httplib {
class Server;
}

namespace server {

struct HttpConfig {
  size_t threads = 8;
  size_t maxBody = 96 * 1024;  // larger bodies are refused before they are read
  // A connection that sends nothing for this long is closed (slow clients).
  std::chrono::milliseconds readTimeout{5000};
  std::chrono::milliseconds writeTimeout{5000};
  // How long an idle kept-alive connection waits for its next request.
  int keepAliveSeconds = 5;
  // The address of a request is the last X-Forwarded-For hop (set by the TLS proxy in front)
  // rather than the socket's peer.
  bool trustProxy = false;
};

// The API over plain HTTP (TLS ends at the proxy in front of it: docs/server-api.md).
class HttpServer {
 public:
  HttpServer(Api& api, HttpConfig config);
  ~HttpServer();
  // Binds to `host`:`port` (0 picks a free port); the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop() (from another thread or a signal watcher).
  bool Run();
  void Stop();

 private:
  Api& _api;
  HttpConfig _config;
  std::unique_ptr<httplib::Server> _http;
};

}  // namespace server
