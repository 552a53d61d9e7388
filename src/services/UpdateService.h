#pragma once

#include <functional>
#include <string>

namespace services {

struct UpdateInfo {
  bool available = false;
  int versionCode = 0;  // of the version on offer (the running one when there is none)
};

struct UpdateInfoResult {
  bool success = false;
  UpdateInfo info;
  std::string error;  // when not successful
};

struct UpdateOptions {
  bool immediate = true;  // the store's full-screen, blocking flow
  bool allowAssetPackDeletion = false;
};

// The app store's in-app update service. Completions arrive on the main thread.
class UpdateService {
 public:
  virtual ~UpdateService() = default;
  virtual void RequestUpdateInfo(std::function<void(const UpdateInfoResult&)> done) = 0;
  // Starts the update; completes when the store's operation ends (true when it ran).
  virtual void StartUpdate(const UpdateInfo& info, const UpdateOptions& options,
                           std::function<void(bool)> done) = 0;
  // True where an update is fetched while the app runs and starting it only reloads into it
  // (the web app's offline copy): the prompt then says the update is ready.
  virtual bool InstallsInBackground() const { return false; }
};

}  // namespace services
