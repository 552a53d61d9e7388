#pragma once

#include <functional>
#include <string>

namespace services {

// One HTTP request to the score server, and what came back.
struct HttpCall {
  std::string method;  // GET, POST, PUT
  std::string url;
  std::string body;   // JSON
  std::string token;  // the bearer token; empty for none
};
struct HttpReply {
  int status = 0;  // 0: no answer (no network, refused, timed out)
  std::string body;
  std::string error;  // why there was no answer
};

// Sends requests off the main thread (desktop: libcurl on a worker thread; browser: fetch) and
// hands the replies back on the main thread, from Poll(), which the owner calls every frame. A
// request never blocks the caller.
class HttpTransport {
 public:
  using Done = std::function<void(const HttpReply&)>;
  virtual ~HttpTransport() = default;
  virtual void Send(HttpCall call, Done done) = 0;
  virtual void Poll() = 0;
};

}  // namespace services
