#pragma once

#include <string>

namespace services {

// The phone's share sheet for a plain text; the result is not observed.
class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual void ShareText(const std::string& subject, const std::string& text) = 0;
};

}  // namespace services
