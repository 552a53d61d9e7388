/*
 * Runs HTTP requests through the browser's fetch and brings the answers back to C++ without
 * blocking. Send files the callback under a fresh id and starts the fetch; when that settles, the
 * script leaves a coded string under the id in Module.orbfallFetches and wakes the page. Poll
 * collects such strings, decodes them into replies and runs the callbacks, so a callback runs
 * inside Poll and not inside Send. PageParameter stands apart and reads the page's query string.
 */
#include "platform/web/FetchTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

// clang-format off
EM_JS(void, web_fetch_start, (int id, const char* method, const char* url, const char* body,
                              const char* token), {
  var m = UTF8ToString(method), t = UTF8ToString(token);
  var done = Module.orbfallFetches || (Module.orbfallFetches = {});
  var headers = {"Content-Type": "application/json"};
  if (t) headers["Authorization"] = "Bearer " + t;
  var options = {method: m, headers: headers, cache: "no-store"};
  if (m !== "GET") options.body = UTF8ToString(body);
  if (typeof AbortSignal !== "undefined" && AbortSignal.timeout)
    options.signal = AbortSignal.timeout(20000);
  fetch(UTF8ToString(url), options)
      .then(function(r) { return r.text().then(function(text) { done[id] = "0" + r.status + " " + text; }); })
      .catch(function(e) { done[id] = "1" + (e && e.message ? e.message : String(e)); })
      .then(function() { OrbfallPage.wake(); });  // the next frame takes the reply
});
// The reply of request `id` as a heap string ("0STATUS BODY" or "1ERROR"), or null while none.
EM_JS(char*, web_fetch_take, (int id), {
  var done = Module.orbfallFetches || {};
  if (!(id in done)) return 0;
  var answer = done[id];
  delete done[id];
  return allocateUTF8(answer);
});
EM_JS(char*, web_page_parameter, (const char* name), {
  var v = null;
  try { v = new URLSearchParams(window.location.search).get(UTF8ToString(name)); } catch (e) {}
  return allocateUTF8(v === null ? "" : v);
});
// clang-format on

namespace platform::web {

void FetchTransport::Send(services::HttpCall call, Done done) {
  const int id = _next++;
  _waiting[id] = std::move(done);
  web_fetch_start(id, call.method.c_str(), call.url.c_str(), call.body.c_str(), call.token.c_str());
}

void FetchTransport::Poll() {
  // Replies are gathered first and handed over after the walk, because a callback may call Send
  // and so add to _waiting, which must not happen in the middle of the loop.
  std::vector<std::pair<services::HttpReply, Done>> replies;
  for (auto it = _waiting.begin(); it != _waiting.end();) {
    char* text = web_fetch_take(it->first);
    if (!text) {
      ++it;
      continue;
    }
    std::string answer(text);
    std::free(text);
    services::HttpReply reply;
    if (!answer.empty() && answer[0] == '0') {
      size_t space = answer.find(' ');
      // For "0404 gone" the space is at 4, so substr(1, 3) gives "404" and the body is "gone". An
      // HTTP error status is thus an ordinary reply; `error` is for a fetch that failed or timed
      // out.
      reply.status = std::atoi(answer.substr(1, space - 1).c_str());
      reply.body = space == std::string::npos ? "" : answer.substr(space + 1);
    } else {
      reply.error = answer.empty() ? "no answer" : answer.substr(1);
    }
    replies.emplace_back(std::move(reply), std::move(it->second));
    it = _waiting.erase(it);
  }
  for (auto& [reply, done] : replies)
    if (done) done(reply);
}

std::string PageParameter(const std::string& name) {
  char* text = web_page_parameter(name.c_str());
  std::string value = text ? text : "";
  std::free(text);
  return value;
}

}  // namespace platform::web
