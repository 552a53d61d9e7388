/*
 * Settles whether ads may be requested: the stored choice is reused, and only when there is none,
 * or when the privacy form is asked for, does a dialog put the question. The request behind an
 * open dialog waits in `_pending` until Chosen or DialogGone answers it. Answers travel through
 * the completion queue, so a caller's callback does not run inside its own call. Dialog and
 * service share one pointer cell, so either may be destroyed first.
 */
#include "services/DesktopConsent.h"

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

using engine::Color;

class ConsentDialog : public engine::Behaviour {
 public:
  explicit ConsentDialog(std::shared_ptr<DesktopConsent*> owner) : _owner(std::move(owner)) {}
  void Choose(bool personalized) {
    // Only the first tap counts. The flag is set before the object is destroyed, so OnDestroy does
    // not report an answered dialog as closed without a choice.
    if (_done) return;
    _done = true;
    if (*_owner) (*_owner)->Chosen(personalized);
    scene().Destroy(&gameObject());
  }
  void OnDestroy() override {
    if (!_done && *_owner) (*_owner)->DialogGone();
    _done = true;
  }
  void Update() override {
    // The service cleared the shared pointer, so no one is left to take an answer and the dialog
    // removes itself.
    if (!*_owner) scene().Destroy(&gameObject());
  }

 private:
  std::shared_ptr<DesktopConsent*> _owner;
  bool _done = false;
};

}  // namespace

DesktopConsent::DesktopConsent(engine::Engine& engine, CompletionQueue& queue,
                               std::shared_ptr<ServiceState> state)
    : _engine(engine), _queue(queue), _state(std::move(state)) {}

DesktopConsent::~DesktopConsent() {
  *_self = nullptr;
}

bool DesktopConsent::CanRequestAds() const {
  // Obtained covers a refusal of personalized ads too: Chosen(false) still allows requests, and
  // Personalized() tells the two apart.
  return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

void DesktopConsent::Load() {
  if (_loaded || !_state) return;
  auto rows = _state->LoadConsent();
  // `_loaded` stays false after a failed read, so the next request tries again.
  if (!rows) return;
  _loaded = true;
  for (auto& [key, value] : *rows) {
    if (key == "status" && value == "obtained") _status = ConsentStatus::Obtained;
    if (key == "personalized") _personalized = value == "1";
  }
}

void DesktopConsent::Save() {
  if (!_state) return;
  if (_state->SaveConsent({{"status", "obtained"}, {"personalized", _personalized ? "1" : "0"}}))
    _engine.log().Info("Consent (desktop): the choice could not be saved");
}

void DesktopConsent::Complete(Completion done, std::optional<std::string> error) {
  if (!done) return;
  // The queued callback holds only a weak reference, so an answer still waiting when the service
  // is destroyed is dropped.
  std::weak_ptr<bool> alive = _alive;
  _queue.Post([alive, done = std::move(done), error] {
    if (!alive.expired()) done(error);
  });
}

void DesktopConsent::Poll() {
  if (_pending && !_dialog) DialogGone();
}

void DesktopConsent::GatherConsent(Completion done) {
  // A request whose dialog has vanished is answered first, before a new one can take its place in
  // `_pending`.
  Poll();
  Load();
  if (_status == ConsentStatus::Obtained) return Complete(std::move(done), std::nullopt);
  _status = ConsentStatus::Required;
  // Never over a game or its panels: the question waits for the menu.
  engine::Scene* scene = _engine.scene();
  if (!askOnlyIn.empty() && scene && scene->Name() != askOnlyIn)
    return Complete(std::move(done), "consent is asked in the " + askOnlyIn + " scene");
  OpenDialog(std::move(done));
}

void DesktopConsent::ShowPrivacyOptionsForm(Completion done) {
  Poll();
  Load();
  OpenDialog(std::move(done));
}

void DesktopConsent::Chosen(bool personalized) {
  _personalized = personalized;
  _status = ConsentStatus::Obtained;
  _dialog.Reset();
  Save();
  Complete(std::move(_pending), std::nullopt);
  // Cleared explicitly, since a moved-from callback need not be empty and Poll would answer it a
  // second time.
  _pending = nullptr;
}

void DesktopConsent::DialogGone() {
  _dialog.Reset();
  Complete(std::move(_pending), "the form was closed before a choice was made");
  _pending = nullptr;
}

void DesktopConsent::OpenDialog(Completion done) {
  engine::Scene* scene = _engine.scene();
  // Both refusals come before `_pending` is assigned, so a second request fails by itself and the
  // one being shown keeps its callback.
  if (_dialog) return Complete(std::move(done), "a consent form is already showing");
  if (!scene) return Complete(std::move(done), "no screen to show the form on");
  _pending = std::move(done);
  // In the look of the app's own panels: a white card over the dimmed screen, a title, a short
  // text and two large buttons.
  auto& l10n = _engine.localization();
  auto text = [&l10n](const char* entry) { return l10n.Get("Strings", entry); };
  auto& root =
      ui::Backdrop(*scene, "~ConsentDialog", ui::kDialogOrder, Color::Hex(0x0b1220, 0.55f));
  auto& view = root.AddBehaviour<ConsentDialog>(_self);
  auto& panel = ui::Box(*scene, root, "ConsentPanel", {0, 0}, {920, 900}, Color::White(), 56);
  auto& title = ui::Label(*scene, panel, "ConsentTitle", text("ConsentTitle"), {0, -340},
                          {800, 100}, 68, Color::Hex(0x22375a), true);
  title.Text().wrap = false;
  title.Text().shrinkToFit = true;
  ui::Label(*scene, panel, "ConsentText", text("ConsentText"), {0, -100}, {800, 340}, 42,
            Color::Hex(0x4a5a75));
  ui::Button(*scene, panel, "ConsentAccept", text("ConsentAccept"), {0, 180}, {800, 140},
             Color::Hex(0x25b86a), [&view] { view.Choose(true); });
  auto& decline = ui::Button(*scene, panel, "ConsentDecline", text("ConsentDecline"), {0, 340},
                             {800, 140}, Color::Hex(0xe3edfb), [&view] { view.Choose(false); });
  decline.Text().color = Color::Hex(0x22375a);
  _dialog = &root;
}

}  // namespace services
