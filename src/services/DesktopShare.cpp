#include "services/DesktopShare.h"

#include "engine/Engine.h"
#include "services/Toast.h"

namespace services {

namespace {
// Localized when the tables have the entry ("Strings"), else the English text.
std::string Text(engine::Localization& l, const char* entry, const char* english) {
  return l.Has(l.SelectedCode(), "Strings", entry) || l.Has("en", "Strings", entry)
             ? l.Get("Strings", entry)
             : english;
}
}  // namespace

DesktopShare::DesktopShare(engine::Engine& engine, std::function<bool(const std::string&)> copy,
                           std::function<bool(const std::string&, const std::string&)> sheet)
    : _engine(engine), _copy(std::move(copy)), _sheet(std::move(sheet)) {}

void DesktopShare::ShareText(const std::string& subject, const std::string& text) {
  _last = text;
  // The share sheet says for itself what became of the text.
  if (_sheet && _sheet(subject, text)) return;
  // A clipboard has no subject line.
  bool copied = !_copy || _copy(text);
  auto& l = _engine.localization();
  ShowToast(_engine, copied ? Text(l, "ShareCopiedToast", "Copied to the clipboard")
                            : Text(l, "ShareFailedToast", "Could not copy the text"));
}

}  // namespace services
