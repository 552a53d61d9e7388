/*
 * Connects the game to the browser: small JavaScript functions do the page's side, and the C++
 * below them turns strings, samples and results into the engine's terms. Text answers come back as
 * heap strings that TakeString copies and frees; yes-or-no answers come back as 1 or 0. Sharing
 * and copying finish after the call has returned, so their result says only that the request was
 * made.
 */
#include "platform/web/BrowserPlatform.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "platform/shared/Synth.h"

// clang-format off
// Each answers a heap string (freed by the caller): "0" + text, "1" + error, or "" when absent.
EM_JS(char*, web_storage_get, (const char* key), {
  var answer;
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    // The leading 0 keeps a stored empty text, answered as "0", apart from an absent key, answered
    // as "".
    answer = v === null ? "" : "0" + v;
  } catch (e) {
    answer = "1" + (e && e.name ? e.name : String(e));
  }
  return allocateUTF8(answer);
});
EM_JS(char*, web_storage_set, (const char* key, const char* text), {
  var answer = "";
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
  } catch (e) {
    answer = "1" + (e && e.name ? e.name : String(e));
  }
  return allocateUTF8(answer);
});
EM_JS(char*, web_languages, (), {
  var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                 : [navigator.language || "en"];
  return allocateUTF8(list.join(","));
});
EM_JS(void, web_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(int, web_copy_text, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
  return 1;
});
EM_JS(int, web_share_text, (const char* subject, const char* text), {
  var data = {title : UTF8ToString(subject), text : UTF8ToString(text)};
  if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) return 0;
  navigator.share(data).catch(function(error) {
    if (error && error.name == "AbortError") return;
    // By now the caller has already been told 1, so this copy is the only handling a late failure
    // gets.
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(data.text).catch(function() {});
  });
  return 1;
});
// The address counts bytes while HEAPF32 counts floats, hence the shift by 2: address 4096 is
// index 1024. The slice copies the samples, so the caller may free its vector as soon as this
// returns.
EM_JS(void, web_audio_clip, (const char* name, const float* samples, int count, int rate), {
  OrbfallPage.audio.addClip(UTF8ToString(name), HEAPF32.slice(samples >> 2, (samples >> 2) + count),
                            rate);
});
EM_JS(void, web_audio_play, (const char* name), { OrbfallPage.audio.play(UTF8ToString(name)); });
EM_JS(void, web_audio_stop, (), { OrbfallPage.audio.stop(); });
// Answers 0 when the browser has no vibration, refuses it or throws; VibrateDefault shakes the
// view on that answer.
EM_JS(int, web_vibrate, (int ms), {
  if (!navigator.vibrate) return 0;
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

namespace platform::web {

namespace {

std::string TakeString(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

}  // namespace

std::optional<std::string> LocalStorage::Get(const std::string& key, std::string* error) {
  std::string answer = TakeString(web_storage_get(key.c_str()));
  if (answer.empty()) return std::nullopt;
  if (answer[0] == '1') {
    if (error) *error = answer.substr(1);
    return std::nullopt;
  }
  return answer.substr(1);
}

bool LocalStorage::Set(const std::string& key, const std::string& text, std::string* error) {
  std::string answer = TakeString(web_storage_set(key.c_str(), text.c_str()));
  if (answer.empty()) return true;
  if (error) *error = answer.substr(1);
  return false;
}

std::string TimestampUtc() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::string BrowserApp::SystemLanguage() const {
  std::string list = TakeString(web_languages());
  std::string first;
  size_t start = 0;
  // For "de-AT,en-US" the codes tried are "de" and "en": an app that speaks only English gets
  // "en", one that speaks neither gets "de".
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string tag =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::string code = tag.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first.empty()) first = code;
    // The first language of the list that the app speaks, else the first one.
    if (_engine.localization().IndexOfCode(code) >= 0) return code;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return first.empty() ? "en" : first;
}

void BrowserApp::OpenLink(const std::string& requested) {
  std::string url = requested;
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  // With no web link set, the address is opened as it came.
  if (url.rfind("market://", 0) == 0 && !_storeWebLink.empty()) url = _storeWebLink;
  _engine.log().Info("browser: open link " + url);
  web_open_link(url.c_str());
}

bool CopyToClipboard(const std::string& text) {
  return web_copy_text(text.c_str()) != 0;
}

bool ShareSheet(const std::string& subject, const std::string& text) {
  return web_share_text(subject.c_str(), text.c_str()) != 0;
}

bool WebSoundSource::IsPlaying() const {
  return SteadyClock::now() < _playingUntil;
}

void WebSoundSource::Stop() {
  // The end time goes too, or IsPlaying would stay true for the rest of a clip already cut off.
  _playingUntil = {};
  web_audio_stop();
}

void WebSoundSource::PlayOneShot(std::string_view clip) {
  float seconds = _bank.Length(clip);
  if (seconds <= 0) return;
  auto end = SteadyClock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
  // A short clip must not shorten the time of a longer one: with 0.8 s left, a clip of 0.2 s
  // leaves the end where it is.
  _playingUntil = std::max(_playingUntil, end);
  // Each clip is synthesized when it is first asked for, so the start costs nothing.
  std::string name(clip);
  if (_synthesized.insert(name).second) {
    std::vector<float> samples = platform::shared::SynthesizeClip({name, seconds});
    web_audio_clip(name.c_str(), samples.data(), static_cast<int>(samples.size()),
                   platform::shared::kSampleRate);
  }
  web_audio_play(std::string(clip).c_str());
}

void WebVibrator::Vibrate(long milliseconds) {
  web_vibrate(static_cast<int>(milliseconds));
}

void WebVibrator::VibrateDefault() {
  if (!web_vibrate(kDefaultMilliseconds) && _shake) _shake();
}

}  // namespace platform::web
