#pragma once

#include "engine/GameObject.h"
#include "services/Ads.h"
#include "services/CompletionQueue.h"
#include "services/ServiceState.h"

namespace engine {
class Engine;
}

namespace services {

// The desktop consent service: a small in-app dialog the first time consent is gathered (and
// whenever the privacy options form is asked for). The choice is kept in the service state, so
// the dialog does not come back at every start.
class DesktopConsent : public ConsentService {
 public:
  DesktopConsent(engine::Engine& engine, CompletionQueue& queue,
                 std::shared_ptr<ServiceState> state);
  ~DesktopConsent() override;

  void GatherConsent(Completion done) override;
  void ShowPrivacyOptionsForm(Completion done) override;
  bool CanRequestAds() const override;
  ConsentStatus Status() const override { return _status; }
  bool Personalized() const { return _personalized; }

  // The scene where the first question may come up (the menu); a game scene that gathers
  // consent before it was given gets an answer without a dialog and runs without ads. Empty:
  // any scene.
  std::string askOnlyIn;

  // Answers a request whose dialog went with an unloaded scene; the bundle calls it each frame.
  void Poll();

  // From the dialog.
  void Chosen(bool personalized);
  void DialogGone();

 private:
  void OpenDialog(Completion done);
  void Load();
  void Save();
  void Complete(Completion done, std::optional<std::string> error);

  engine::Engine& _engine;
  CompletionQueue& _queue;
  std::shared_ptr<ServiceState> _state;
  ConsentStatus _status = ConsentStatus::Unknown;
  bool _personalized = false, _loaded = false;
  Completion _pending;  // the request the open dialog answers
  engine::Ref<engine::GameObject> _dialog;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  // The dialog's way back; cleared when this service goes first.
  std::shared_ptr<DesktopConsent*> _self = std::make_shared<DesktopConsent*>(this);
};

}  // namespace services
