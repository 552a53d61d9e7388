/*
 * Decides whether a newer version exists by comparing a local manifest's code with the running
 * one, and opens the link that came with it. RequestUpdateInfo posts the work to the completion
 * queue; when it runs, it reads the manifest (or takes the scripted answer) and keeps the link in
 * _url. StartUpdate opens that kept link, so it needs a delivered request before it. Both report
 * through the queue, and the weak _alive flag drops completions that outlive the service.
 */
#include "services/DesktopUpdateService.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RegularFile.h"

namespace services {

DesktopUpdateService::DesktopUpdateService(CompletionQueue& queue, std::string dataDir,
                                           int runningVersionCode,
                                           std::function<void(const std::string&)> openLink,
                                           engine::Log* log)
    : _queue(queue),
      _dataDir(std::move(dataDir)),
      _running(runningVersionCode),
      _openLink(std::move(openLink)),
      _log(log) {}

// Reads up to three numbers and stops at the first thing that is not a number followed by a dot;
// parts not reached stay 0. So "1.2" gives 10200 and "2.0.1-beta" gives 20001. Codes order like
// versions only while minor and patch stay below 100.
int DesktopUpdateService::VersionCode(std::string_view version) {
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3 && !version.empty(); ++i) {
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), parts[i]);
    if (ec != std::errc()) break;
    version.remove_prefix(static_cast<size_t>(end - version.data()));
    if (version.empty() || version.front() != '.') break;
    version.remove_prefix(1);
  }
  return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

bool DesktopUpdateService::AcceptsLink(std::string_view url) const {
  if (!storeLink.empty() && url == storeLink) return true;
  constexpr std::string_view kHttps = "https://";
  // The size test also refuses the bare scheme with nothing after it.
  if (url.size() <= kHttps.size() || url.substr(0, kHttps.size()) != kHttps) return false;
  // No spaces or control characters: one link, nothing the opener could split.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
  return true;
}

UpdateInfoResult DesktopUpdateService::ReadManifest(std::string* url) const {
  std::filesystem::path path = std::filesystem::path(_dataDir) / kManifestName;
  std::error_code ec;
  // A missing manifest is a success without an update, carrying the running code; only one that
  // exists but cannot be used makes the request fail.
  if (_dataDir.empty() || !std::filesystem::exists(path, ec)) return {true, {false, _running}, ""};
  // Only a regular file, and no more than a manifest can be: the name may lead to a FIFO, a
  // device or a huge file.
  std::string error;
  auto text = engine::ReadRegularFile(path.string(), kMaxManifestBytes, &error);
  if (!text) return {false, {}, path.string() + " " + error};
  // With exceptions off, a syntax error yields a discarded value, which the next test catches.
  auto doc = nlohmann::json::parse(std::string_view(*text), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("versionCode") ||
      !doc["versionCode"].is_number_integer())
    return {false, {}, path.string() + " has no whole-number \"versionCode\""};
  // A code is 32 bits; a larger one must not wrap into some other version.
  const auto& number = doc["versionCode"];
  // The parser keeps non-negative numbers as unsigned. They are compared as such, because a huge
  // one read as int64_t could turn negative and slip under the limit.
  bool fits = number.is_number_unsigned()
                  ? number.get<uint64_t>() <= uint64_t{INT32_MAX}
                  : number.get<int64_t>() >= INT32_MIN && number.get<int64_t>() <= INT32_MAX;
  if (!fits) return {false, {}, path.string() + " has a \"versionCode\" outside 32 bits"};
  int code = static_cast<int>(number.get<int64_t>());
  if (url) {
    *url = doc.contains("url") && doc["url"].is_string() ? doc["url"].get<std::string>() : "";
    // A refused link does not fail the request: the update is still announced, but StartUpdate
    // finds no link to open.
    if (!url->empty() && !AcceptsLink(*url)) {
      if (_log)
        _log->Info("Updates (desktop): " + path.string() +
                   ": the url is not an https link; it is not opened");
      url->clear();
    }
  }
  // With 10203 running, a manifest code of 10300 gives an available update with code 10300; a code
  // of 200 gives none and reports 10203.
  return {true, {code > _running, code > _running ? code : _running}, ""};
}

void DesktopUpdateService::RequestUpdateInfo(std::function<void(const UpdateInfoResult&)> done) {
  std::weak_ptr<bool> alive = _alive;
  _queue.Post(
      [this, alive, done = std::move(done)] {
        if (alive.expired()) return;
        // The scripted answer is looked up when the request is delivered, so one set during the
        // delay still counts.
        UpdateInfoResult result = answer ? *answer : ReadManifest(&_url);
        if (answer) _url = answer->info.available ? storeLink : "";
        if (!result.success && _log) _log->Info("Updates (desktop): " + result.error);
        if (done) done(result);
      },
      requestSeconds);
}

void DesktopUpdateService::StartUpdate(const UpdateInfo& info, const UpdateOptions& options,
                                       std::function<void(bool)> done) {
  (void)options;
  bool started = info.available && !_url.empty() && _openLink;
  if (started)
    _openLink(_url);
  else if (_log)
    _log->Info("Updates (desktop): no update link to open");
  std::weak_ptr<bool> alive = _alive;
  // The caller hears back on a later queue tick, not inside this call. The value says whether the
  // link was handed to the opener, not whether an update was installed.
  _queue.Post([alive, done = std::move(done), started] {
    if (!alive.expired() && done) done(started);
  });
}

}  // namespace services
