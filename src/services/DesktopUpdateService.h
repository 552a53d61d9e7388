#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/CompletionQueue.h"
#include "services/UpdateService.h"

namespace engine {
class Log;
}  // namespace engine

namespace services {

// The desktop update service reads an optional manifest, "update.json" in the data folder:
//   {"versionCode": 200, "url": "https://..."}
// An update is available when its code is above the running version's. No manifest means no
// update; a malformed one, or one larger than kMaxManifestBytes, makes the request fail.
// Starting the update opens the url, which must be an https link or the app's store link:
// anything else (another scheme, a value the link opener would read as an option) is ignored.
class DesktopUpdateService : public UpdateService {
 public:
  static constexpr const char* kManifestName = "update.json";
  static constexpr size_t kMaxManifestBytes = 64 * 1024;

  // `openLink` opens the update's url with the system handler.
  DesktopUpdateService(CompletionQueue& queue, std::string dataDir, int runningVersionCode,
                       std::function<void(const std::string&)> openLink, engine::Log* log);

  void RequestUpdateInfo(std::function<void(const UpdateInfoResult&)> done) override;
  void StartUpdate(const UpdateInfo& info, const UpdateOptions& options,
                   std::function<void(bool)> done) override;

  // "1.2.3" -> 10203 (major, minor and patch, two digits each after the first).
  static int VersionCode(std::string_view version);
  // Reads the manifest now; `url` gets its link.
  UpdateInfoResult ReadManifest(std::string* url) const;

  // Whether the manifest's url may be opened.
  bool AcceptsLink(std::string_view url) const;

  double requestSeconds = 0.5;
  // Set by a script that prepares a window: what requests answer instead of the manifest (an
  // update then opens the store link).
  std::optional<UpdateInfoResult> answer;
  // The app's own store link, accepted besides https links.
  std::string storeLink;

 private:
  CompletionQueue& _queue;
  std::string _dataDir;
  int _running;
  std::function<void(const std::string&)> _openLink;
  engine::Log* _log;
  std::string _url;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace services
