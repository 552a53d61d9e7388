/*
 * Asks the player for ad consent through a dialog and keeps the answer in a SQLite table. A
 * request first settles any earlier one whose dialog has vanished, then loads the stored choice
 * and opens the dialog if one is still needed. The open request waits in _pending until Chosen or
 * DialogGone answers it through the completion queue. Dialog and service are tied by a shared
 * pointer cell that the service's destructor nulls, so either may go first.
 */
#include "services/DesktopConsent.h"

#include <sqlite3.h>

#include "engine/Engine.h"
#include "services/CardUi.h"

namespace services {

namespace {

using engine::Color;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS consent_state (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
    "NULL) WITHOUT ROWID";

class ConsentDialog : public engine::Behaviour {
 public:
  explicit ConsentDialog(std::shared_ptr<DesktopConsent*> owner) : _owner(std::move(owner)) {}
  // Setting _done before Destroy matters: OnDestroy would otherwise report an answered dialog as
  // closed without a choice. It also makes a second press do nothing.
  void Choose(bool personalized) {
    if (_done) return;
    _done = true;
    if (*_owner) (*_owner)->Chosen(personalized);
    scene().Destroy(&gameObject());
  }
  void OnDestroy() override {
    if (!_done && *_owner) (*_owner)->DialogGone();
    _done = true;
  }
  // With the service gone no press could be recorded, so the dialog removes itself.
  void Update() override {
    if (!*_owner) scene().Destroy(&gameObject());
  }

 private:
  std::shared_ptr<DesktopConsent*> _owner;
  bool _done = false;
};

}  // namespace

DesktopConsent::DesktopConsent(engine::Engine& engine, CompletionQueue& queue,
                               DatabaseProvider database)
    : _engine(engine), _queue(queue), _database(std::move(database)) {}

DesktopConsent::~DesktopConsent() {
  *_self = nullptr;
}

bool DesktopConsent::CanRequestAds() const {
  return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

// Until a database is available and has the table, _loaded stays false and the next request tries
// again. Only "obtained" is recognised as a stored status; without that row the status stays as it
// was.
void DesktopConsent::Load() {
  if (_loaded) return;
  sqlite3* db = _database ? _database() : nullptr;
  if (!db || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return;
  _loaded = true;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM consent_state", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (key == "status" && value == "obtained") _status = ConsentStatus::Obtained;
    if (key == "personalized") _personalized = value == "1";
  }
  sqlite3_finalize(stmt);
}

void DesktopConsent::Save() {
  sqlite3* db = _database ? _database() : nullptr;
  if (!db || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return;
  // Both rows go in one statement, so status and personalized are stored together or not at all.
  // The only variable part is the literal 1 or 0, so nothing needs binding.
  std::string sql = std::string(
                        "INSERT OR REPLACE INTO consent_state VALUES ('status', "
                        "'obtained'), ('personalized', '") +
                    (_personalized ? "1" : "0") + "')";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    _engine.log().Info("Consent (desktop): the choice could not be saved");
}

void DesktopConsent::Complete(Completion done, std::optional<std::string> error) {
  if (!done) return;
  std::weak_ptr<bool> alive = _alive;
  // The weak pointer expires with the service, so an answer still queued at that time is dropped
  // instead of calling back.
  _queue.Post([alive, done = std::move(done), error] {
    if (!alive.expired()) done(error);
  });
}

void DesktopConsent::Poll() {
  if (_pending && !_dialog) DialogGone();
}

void DesktopConsent::GatherConsent(Completion done) {
  // Must come before OpenDialog, which overwrites _pending: a request whose dialog disappeared
  // would otherwise go unanswered.
  Poll();
  Load();
  if (_status == ConsentStatus::Obtained) return Complete(std::move(done), std::nullopt);
  _status = ConsentStatus::Required;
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
  // A moved-from std::function is left in an unspecified state; the explicit null is what lets
  // Poll see that no request is open.
  _pending = nullptr;
}

void DesktopConsent::DialogGone() {
  _dialog.Reset();
  Complete(std::move(_pending), "the form was closed before a choice was made");
  _pending = nullptr;
}

void DesktopConsent::OpenDialog(Completion done) {
  engine::Scene* scene = _engine.scene();
  if (_dialog) return Complete(std::move(done), "a consent form is already showing");
  if (!scene) return Complete(std::move(done), "no screen to show the form on");
  _pending = std::move(done);
  auto& root = ui::Backdrop(*scene, "~ConsentDialog", ui::kDialogOrder, Color::Hex(0x000000, 0.6f));
  auto& view = root.AddBehaviour<ConsentDialog>(_self);
  auto& panel = ui::Box(*scene, root, "ConsentPanel", {0, 0}, {900, 860}, Color::Hex(0xf8f9fa), 48);
  ui::Label(*scene, panel, "ConsentTitle", "Your privacy", {0, -330}, {820, 100}, 66,
            Color::Hex(0x212529), true);
  ui::Label(*scene, panel, "ConsentText",
            "This desktop build shows simulated ads only; nothing leaves this computer. "
            "Choose whether ads may be personalised. You can change this later in the privacy "
            "options.",
            {0, -100}, {800, 320}, 40, Color::Hex(0x343a40));
  ui::Button(*scene, panel, "ConsentAccept", "Consent", {0, 170}, {640, 130}, Color::Hex(0x2f9e44),
             [&view] { view.Choose(true); });
  ui::Button(*scene, panel, "ConsentDecline", "Do not consent", {0, 320}, {640, 130},
             Color::Hex(0x868e96), [&view] { view.Choose(false); });
  _dialog = &root;
}

}  // namespace services
