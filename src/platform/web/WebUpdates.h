#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/CompletionQueue.h"
#include "services/UpdateService.h"

namespace engine {
class Log;
}

namespace platform::web {

// The in-app updates of the web app: the page's service worker keeps the whole site for offline
// play, and a request asks it to look for a newer site. A newer one is downloaded and kept
// waiting while the app runs; it is "available" once it is ready, and starting the update
// switches to it and reloads the page (saves live in the page's storage and stay). The page's
// side is OrbfallSite in index.html; its answers come back through Answered and Started and are
// delivered at the next tick of `queue`.
class WebUpdateService : public services::UpdateService {
 public:
  WebUpdateService(services::CompletionQueue& queue, engine::Log* log);

  void RequestUpdateInfo(std::function<void(const services::UpdateInfoResult&)> done) override;
  void StartUpdate(const services::UpdateInfo& info, const services::UpdateOptions& options,
                   std::function<void(bool)> done) override;
  bool InstallsInBackground() const override { return true; }

  // What the page found for request `id`: `state` kFailed, kNone or kReady, with the version of
  // the waiting site when ready (or the reason when failed).
  enum State { kFailed = 0, kNone = 1, kReady = 2 };
  void Answered(int id, int state, const std::string& detail);
  void Started(int id, bool switching);

 private:
  services::CompletionQueue& _queue;
  engine::Log* _log;
  int _next = 1;
  std::map<int, std::function<void(const services::UpdateInfoResult&)>> _requests;
  std::map<int, std::function<void(bool)>> _starts;
};

}  // namespace platform::web
