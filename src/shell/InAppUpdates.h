#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "services/UpdateService.h"

// Asks the store's in-app update service at scene start whether a newer version is out and, if
// so, offers it on a panel whose toggle switches the check off for later starts.
class InAppUpdates : public engine::Behaviour {
 public:
  // The prompt panel, with an update button, a close button and the toggle.
  engine::GameObject* InAppUpdatesPanel = nullptr;
  // Whether to check for updates at start.
  engine::GameObject* checkUpdateToggle = nullptr;
  bool checkUpdateIsOn = true;
  // The update information last received from the service.
  services::UpdateInfo appUpdateInfoResult;
  // The update service, taken when the check starts.
  services::UpdateService* appUpdateManager = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateButton();
  void CloseButton();
  // The toggle changed.
  void CheckUpdateToggle();
  void ShowInAppUpdatesPanel();

  engine::Routine CheckForUpdate();
  engine::Routine StartUpdateCo(services::UpdateInfo appUpdateInfo,
                                services::UpdateOptions appUpdateOptions);

 private:
  void LogSetting();
  bool _updateRunning = false;
};
