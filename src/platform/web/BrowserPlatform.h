#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "platform/store/TextStore.h"

namespace platform::web {

// The page's localStorage (nothing but text under keys). Blocked storage (a privacy setting,
// a sandboxed frame) and a full quota come back as errors.
class LocalStorage : public TextStorage {
 public:
  std::optional<std::string> Get(const std::string& key, std::string* error) override;
  bool Set(const std::string& key, const std::string& text, std::string* error) override;
};

// The time now in UTC as "YYYYMMDD-HHMMSS", for the names of set-aside copies.
std::string TimestampUtc();

// The app services of a browser: the version, the language from the browser's language list,
// links in a new tab; a page is not quit (the menu hides its exit button).
class BrowserApp : public engine::AppServices {
 public:
  explicit BrowserApp(engine::Engine& engine) : _engine(engine) {}
  std::string Version() const override { return ORBFALL_VERSION; }
  std::string SystemLanguage() const override;
  void OpenLink(const std::string& url) override;
  void Quit() override {}
  bool CanQuit() const override { return false; }
  // Links in the phone store's scheme have no handler in a browser: they open as this web link.
  void SetStoreWebLink(std::string link) { _storeWebLink = std::move(link); }

 private:
  engine::Engine& _engine;
  std::string _storeWebLink;
};

// Puts the text on the clipboard (asynchronously; false where the page has no clipboard).
bool CopyToClipboard(const std::string& text);
// Offers the subject and text in the browser's share sheet (navigator.share); false where the
// browser has none. Should the sheet fail (not by the player's cancel), the text is copied.
bool ShareSheet(const std::string& subject, const std::string& text);

// The synthesized clips through Web Audio. Browsers start audio only after a touch: until then
// clips are not heard, but a clip still counts as playing for its length, so the game decides
// the same with and without sound.
class WebSoundSource : public engine::SoundSource {
 public:
  explicit WebSoundSource(const engine::ClipBank& clips) : _bank(clips) {}
  bool IsPlaying() const override;
  void Stop() override;
  void PlayOneShot(std::string_view clip) override;

 private:
  using SteadyClock = std::chrono::steady_clock;
  const engine::ClipBank& _bank;
  SteadyClock::time_point _playingUntil{};
  std::set<std::string> _synthesized;
};

// The Vibration API where the browser has it; elsewhere the standard (long) vibration shakes the
// view, as on the desktop.
class WebVibrator : public engine::Vibrator {
 public:
  static constexpr float kShakeSeconds = 0.25f, kShakePixels = 12;
  static constexpr long kDefaultMilliseconds = 400;

  explicit WebVibrator(std::function<void()> shake) : _shake(std::move(shake)) {}
  void Vibrate(long milliseconds) override;
  void VibrateDefault() override;

 private:
  std::function<void()> _shake;
};

}  // namespace platform::web
