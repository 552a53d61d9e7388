#pragma once

#include <functional>
#include <string>

#include "services/ShareService.h"

namespace engine {
class Engine;
}

namespace services {

// Sharing without an app of its own: the system's share sheet where there is one (the browser's),
// else the text goes to the clipboard and a toast says so.
class DesktopShare : public ShareService {
 public:
  // `sheet` offers subject and text in the system's share sheet and answers whether there is one
  // (null: none); `copy` puts text on the clipboard and answers whether it could; null keeps it
  // here only (headless runs).
  DesktopShare(engine::Engine& engine, std::function<bool(const std::string&)> copy,
               std::function<bool(const std::string&, const std::string&)> sheet = nullptr);
  void ShareText(const std::string& subject, const std::string& text) override;
  const std::string& LastCopied() const { return _last; }

 private:
  engine::Engine& _engine;
  std::function<bool(const std::string&)> _copy;
  std::function<bool(const std::string&, const std::string&)> _sheet;
  std::string _last;
};

}  // namespace services
