/*
 * Passes update checks and update starts to the page's script and brings its answers back to the
 * callers. A request files its callback under an id and gives the id to the page; Answered or
 * Started later finds the callback by that id, takes it out of its map and posts it to the queue.
 * Both kinds of request draw ids from one counter but wait in separate maps.
 */
#include "platform/web/WebUpdates.h"

#include <emscripten.h>

#include "engine/Log.h"
#include "services/DesktopUpdateService.h"

// clang-format off
EM_JS(void, web_update_check, (int id), {
  if (typeof OrbfallSite === "undefined" || !OrbfallSite.checkForUpdate)
    {
      var text = allocateUTF8("this page keeps no offline copy");
      Module._orbfall_update_answer(id, 0, text);
      _free(text);
    }
  else
    OrbfallSite.checkForUpdate(id);
});
// An answer came between frames: the page, maybe asleep, builds the frame that delivers it.
EM_JS(void, web_wake, (), { OrbfallPage.wake(); });
EM_JS(void, web_update_apply, (int id), {
  if (typeof OrbfallSite === "undefined" || !OrbfallSite.applyUpdate)
    Module._orbfall_update_started(id, 0);
  else
    OrbfallSite.applyUpdate(id);
});
// clang-format on

namespace platform::web {

WebUpdateService::WebUpdateService(services::CompletionQueue& queue, engine::Log* log)
    : _queue(queue), _log(log) {}

void WebUpdateService::RequestUpdateInfo(
    std::function<void(const services::UpdateInfoResult&)> done) {
  int id = _next++;
  // The callback is filed before the page is asked: without OrbfallSite the script answers at
  // once, from inside web_update_check, and an id not yet in the map would be dropped.
  _requests[id] = std::move(done);
  web_update_check(id);
}

void WebUpdateService::Answered(int id, int state, const std::string& detail) {
  auto it = _requests.find(id);
  // An unknown id, or one answered before, is ignored, so a callback is posted at most once.
  if (it == _requests.end()) return;
  auto done = std::move(it->second);
  _requests.erase(it);
  const int running = services::DesktopUpdateService::VersionCode(ORBFALL_VERSION);
  services::UpdateInfoResult result;
  if (state == kFailed) {
    result = {false, {}, detail};
    if (_log) _log->Info("Updates (web): the check failed: " + detail);
  } else if (state == kReady) {
    // The waiting site says its version; a rebuild of the same version is offered all the same.
    result = {true, {true, services::DesktopUpdateService::VersionCode(detail)}, ""};
    if (_log) _log->Info("Updates (web): the site of version " + detail + " is ready");
  } else {
    result = {true, {false, running}, ""};
  }
  _queue.Post([done = std::move(done), result] {
    if (done) done(result);
  });
  web_wake();
}

void WebUpdateService::StartUpdate(const services::UpdateInfo& info,
                                   const services::UpdateOptions& options,
                                   std::function<void(bool)> done) {
  (void)options;
  int id = _next++;
  _starts[id] = std::move(done);
  // With nothing available the page is not asked; going through Started still clears the entry and
  // delivers false by way of the queue.
  if (!info.available) {
    Started(id, false);
    return;
  }
  web_update_apply(id);
}

void WebUpdateService::Started(int id, bool switching) {
  auto it = _starts.find(id);
  if (it == _starts.end()) return;
  auto done = std::move(it->second);
  _starts.erase(it);
  if (!switching && _log) _log->Info("Updates (web): no newer site is waiting");
  _queue.Post([done = std::move(done), switching] {
    if (done) done(switching);
  });
  web_wake();
}

}  // namespace platform::web
