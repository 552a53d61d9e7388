#pragma once

#include <functional>
#include <string>

#include "services/ShareService.h"

namespace engine {
class Engine;
}

namespace services {

// Desktop sharing: the text goes to the clipboard and a toast says so.
class DesktopShare : public ShareService {
 public:
  // `copy` puts text on the clipboard and answers whether it could; null keeps it here only
  // (headless runs).
  DesktopShare(engine::Engine& engine, std::function<bool(const std::string&)> copy);
  void ShareText(const std::string& subject, const std::string& text) override;
  const std::string& LastCopied() const { return _last; }

 private:
  engine::Engine& _engine;
  std::function<bool(const std::string&)> _copy;
  std::string _last;
};

}  // namespace services
