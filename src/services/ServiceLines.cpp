/*
 * Turns one script line, already split into words, into a call on ServiceControls.
 * HandleServiceLine picks a handler by the first word, and the handler checks word count and
 * spelling before it touches the controls. A false return comes with a reason in error, while
 * success leaves error as it was.
 */
#include "services/ServiceLines.h"

#include <charconv>

namespace services {

namespace {

bool HandleAd(ServiceControls& c, const std::vector<std::string>& w, std::string& error) {
  if (w.size() == 2 && (w[1] == "finish" || w[1] == "close")) {
    if (w[1] == "finish" ? c.FinishAd() : c.CloseAd()) return true;
    error = "ad " + w[1] + ": no ad is on screen";
    return false;
  }
  if (w.size() == 3 && w[1] == "banner" && w[2] == "tap") {
    if (c.TapBanner()) return true;
    error = "ad banner tap: no banner is visible";
    return false;
  }
  // Four words against three keep `ad banner ready on` apart from `ad banner tap`, though both
  // start alike.
  if (w.size() == 4 && w[2] == "ready" && (w[3] == "on" || w[3] == "off")) {
    auto format = ParseFormat(w[1]);
    if (!format) {
      error =
          "ad: unknown kind '" + w[1] + "' (banner, interstitial, rewarded, rewarded_interstitial)";
      return false;
    }
    c.SetAdReady(*format, w[3] == "on");
    return true;
  }
  error = "ad expects: KIND ready on|off, finish, close or banner tap";
  return false;
}

bool HandleGames(ServiceControls& c, const std::vector<std::string>& w, std::string& error) {
  if (w.size() == 3 && w[1] == "signin" && (w[2] == "ok" || w[2] == "fail")) {
    c.SetSignInAnswer(w[2] == "ok");
    return true;
  }
  error = "games expects: signin ok|fail";
  return false;
}

bool HandleUpdate(ServiceControls& c, const std::vector<std::string>& w, std::string& error) {
  // "update available 12", "update none", "update fail" (also "update available none|fail").
  std::string what = w.size() >= 2 ? w[1] : "";
  // Both spellings end up in arg: `update none` and `update available none` give "none". `update
  // available` alone leaves it empty and falls through to the error.
  std::string arg = w.size() == 3 && what == "available" ? w[2] : "";
  if (w.size() == 2 && (what == "none" || what == "fail")) arg = what;
  if (arg == "none") {
    c.SetUpdateAnswer({true, {false, 0}, ""});
    return true;
  }
  if (arg == "fail") {
    c.SetUpdateAnswer({false, {}, "scripted failure"});
    return true;
  }
  int code = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), code);
  // The whole word must be a number: "12" passes, while "12a" stops early, "-1" is below 0 and a
  // value beyond int sets ec.
  if (!arg.empty() && ec == std::errc() && end == arg.data() + arg.size() && code >= 0) {
    c.SetUpdateAnswer({true, {true, code}, ""});
    return true;
  }
  error = "update expects: available CODE, none or fail";
  return false;
}

}  // namespace

const std::vector<std::string>& ServiceLineCommands() {
  // Must name the same words that HandleServiceLine dispatches on; a new command needs an entry
  // here and a branch there.
  static const std::vector<std::string> commands{"ad", "games", "update"};
  return commands;
}

bool HandleServiceLine(ServiceControls& controls, const std::vector<std::string>& words,
                       std::string& error) {
  if (words.empty()) {
    error = "empty line";
    return false;
  }
  if (words[0] == "ad") return HandleAd(controls, words, error);
  if (words[0] == "games") return HandleGames(controls, words, error);
  if (words[0] == "update") return HandleUpdate(controls, words, error);
  error = "not a service line: " + words[0];
  return false;
}

}  // namespace services
