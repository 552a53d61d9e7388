/*
 * Runs the update prompt from a saved on/off setting. Awake reads the setting, Start launches
 * CheckForUpdate only when it is on, and that routine stores the service and its answer before
 * showing the panel. UpdateButton depends on both: it hands the stored answer to StartUpdateCo,
 * and does nothing while the service pointer is null or an update is running.
 */
#include "shell/InAppUpdates.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "framework/SaveKeys.h"

namespace {
const std::string kCheckUpdateKey(savekeys::CheckUpdateToggle.suffix);

// What a service call answers. The routine that waits for it may end first (the scene is left),
// so the answer is kept apart from the routine's frame.
template <class T>
struct Pending {
  // Set after value, and the only thing the waiting loops test. A plain bool is enough because
  // completions arrive on the main thread.
  bool done = false;
  T value{};
};
}  // namespace

void InAppUpdates::Awake() {
  // Only a value of 1 means on; CheckUpdateToggle writes 1 or 0 under the same key.
  checkUpdateIsOn = savekeys::ReadRepaired(engine().prefs(), savekeys::CheckUpdateToggle,
                                           kCheckUpdateKey, engine().log()) == 1;
  LogSetting();
  if (!checkUpdateIsOn && InAppUpdatesPanel) InAppUpdatesPanel->SetActive(false);
}

void InAppUpdates::Start() {
  if (checkUpdateIsOn) StartCoroutine(CheckForUpdate());
}

void InAppUpdates::Update() {
  if (engine().input().BackPressed() && InAppUpdatesPanel && InAppUpdatesPanel->activeSelf())
    CloseButton();
}

void InAppUpdates::LogSetting() {
  engine().log().Info(std::string("Check Update is ") + (checkUpdateIsOn ? "On" : "Off"));
}

engine::Routine InAppUpdates::CheckForUpdate() {
  appUpdateManager = engine().Get<services::UpdateService>();
  if (!appUpdateManager) {
    engine().log().Info("InAppUpdates: no update service in this build");
    co_return;
  }
  auto answer = std::make_shared<Pending<services::UpdateInfoResult>>();
  // An answer given during this call leaves done true, and the loop below then waits no frame at
  // all.
  appUpdateManager->RequestUpdateInfo([answer](const services::UpdateInfoResult& result) {
    answer->value = result;
    answer->done = true;
  });
  while (!answer->done) co_await engine::NextFrame();

  // A failed request ends here, so appUpdateInfoResult keeps its earlier value and the panel is
  // not shown.
  if (!answer->value.success) {
    engine().log().Info("Update Error...");
    co_return;
  }
  appUpdateInfoResult = answer->value.info;
  std::string code = std::to_string(appUpdateInfoResult.versionCode);
  if (appUpdateInfoResult.available) {
    engine().log().Info("Update Availabile (v" + code + ")");
    ShowInAppUpdatesPanel();
  } else {
    engine().log().Info("No Update Availabile (v" + code + ")");
  }
}

void InAppUpdates::ShowInAppUpdatesPanel() {
  InAppUpdatesPanel->SetActive(true);
  // Shows the setting; the toggle's own handler is for the player's changes.
  if (checkUpdateToggle && checkUpdateToggle->toggle)
    checkUpdateToggle->toggle->isOn = checkUpdateIsOn;
}

void InAppUpdates::UpdateButton() {
  // One update flow at a time; the store's screen takes over while it runs.
  if (!appUpdateManager || _updateRunning) return;
  services::UpdateOptions options;
  options.immediate = true;
  options.allowAssetPackDeletion = false;
  StartCoroutine(StartUpdateCo(appUpdateInfoResult, options));
}

// Both parameters are taken by value so that the coroutine keeps its own copies: the options in
// UpdateButton are a local that is gone while this still waits.
engine::Routine InAppUpdates::StartUpdateCo(services::UpdateInfo appUpdateInfo,
                                            services::UpdateOptions appUpdateOptions) {
  engine().log().Info("Update is starting...");
  _updateRunning = true;
  auto finished = std::make_shared<Pending<bool>>();
  appUpdateManager->StartUpdate(appUpdateInfo, appUpdateOptions, [finished](bool ran) {
    finished->value = ran;
    finished->done = true;
  });
  while (!finished->done) co_await engine::NextFrame();
  _updateRunning = false;
}

void InAppUpdates::CloseButton() {
  InAppUpdatesPanel->SetActive(false);
}

// Saves the choice for later starts; a check already under way or an open panel is left alone.
void InAppUpdates::CheckUpdateToggle() {
  checkUpdateIsOn = checkUpdateToggle->toggle->isOn;
  engine().prefs().SetInt(kCheckUpdateKey, checkUpdateIsOn ? 1 : 0);
  LogSetting();
}
