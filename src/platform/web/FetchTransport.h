#pragma once

#include <map>
#include <string>

#include "services/HttpTransport.h"

namespace platform::web {

// HTTP through the browser's fetch: Send() starts the request and returns; Poll() (each frame)
// hands over the replies that came in since. A request gives up after 20 s.
class FetchTransport : public services::HttpTransport {
 public:
  void Send(services::HttpCall call, Done done) override;
  void Poll() override;

 private:
  int _next = 1;
  std::map<int, Done> _waiting;
};

// A parameter of the page's address (?server=...), empty when it has none.
std::string PageParameter(const std::string& name);

}  // namespace platform::web
