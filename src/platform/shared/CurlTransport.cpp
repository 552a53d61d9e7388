/*
 * Sends HTTP calls one at a time on a worker thread, through a libcurl loaded at run time. Send
 * queues a call, Run performs it with SendNow, and the reply waits until Poll hands it to its
 * callback on the thread that called Poll. Both queues and the stop flag are guarded by _lock, and
 * replies come back in the order of the calls. Without Poll no callback runs.
 */
#include "platform/shared/CurlTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <type_traits>

namespace platform::shared {

namespace {

// libcurl, and the TLS and directory libraries under it, are loaded by the first call: together
// they hold about 7 MiB and add to every start, and a game without a score server never calls.
struct CurlLibrary {
  std::string error;  // empty when loaded
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

const CurlLibrary& Curl() {
  // A static local is set up once even if threads race for it. A failure is kept too, so a missing
  // library is not looked for again while the program runs.
  static const CurlLibrary lib = [] {
    CurlLibrary c;
    constexpr const char* kName = "libcurl.so.4";
    void* handle = dlopen(kName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      c.error =
          std::string("no HTTP client: ") + (why ? why : kName) + " (install the package libcurl4)";
      return c;
    }
    bool found = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      found = found && fn != nullptr;
    };
    get(c.global_init, "curl_global_init");
    get(c.easy_init, "curl_easy_init");
    get(c.easy_setopt, "curl_easy_setopt");
    get(c.easy_perform, "curl_easy_perform");
    get(c.easy_getinfo, "curl_easy_getinfo");
    get(c.easy_strerror, "curl_easy_strerror");
    get(c.easy_cleanup, "curl_easy_cleanup");
    get(c.slist_append, "curl_slist_append");
    get(c.slist_free_all, "curl_slist_free_all");
    if (!found) {
      c.error = std::string("no HTTP client: ") + kName + " lacks a function this game calls";
      return c;
    }
    c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return lib;
}

size_t Collect(char* data, size_t size, size_t n, void* out) {
  // Appended by length because curl's data has no terminating zero. Returning any other count
  // would make curl abort the transfer.
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

}  // namespace

CurlTransport::CurlTransport() {
  _worker = std::thread([this] { Run(); });
}

// Calls still queued are dropped without their callbacks. One in progress is finished first, so
// the join can last as long as that transfer.
CurlTransport::~CurlTransport() {
  {
    std::lock_guard<std::mutex> hold(_lock);
    _stopping = true;
  }
  _wake.notify_all();
  _worker.join();
}

void CurlTransport::Send(services::HttpCall call, Done done) {
  std::lock_guard<std::mutex> hold(_lock);
  _calls.emplace_back(std::move(call), std::move(done));
  _wake.notify_one();
}

void CurlTransport::Poll() {
  std::vector<std::pair<services::HttpReply, Done>> replies;
  {
    std::lock_guard<std::mutex> hold(_lock);
    // Swapped out so that the callbacks run without the lock: one that calls Send would otherwise
    // lock _lock a second time on the same thread.
    replies.swap(_replies);
  }
  for (auto& [reply, done] : replies)
    if (done) done(reply);
}

services::HttpReply CurlTransport::SendNow(const services::HttpCall& call) {
  services::HttpReply reply;
  const CurlLibrary& lib = Curl();
  if (!lib.error.empty()) {
    reply.error = lib.error;
    return reply;
  }
  CURL* curl = lib.easy_init();
  if (!curl) {
    reply.error = "no HTTP client";
    return reply;
  }
  curl_slist* headers = lib.slist_append(nullptr, "Content-Type: application/json");
  if (!call.token.empty())
    headers = lib.slist_append(headers, ("Authorization: Bearer " + call.token).c_str());
  lib.easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  if (call.method != "GET") {
    // curl keeps a pointer to the body, not a copy, so call must stay unchanged until easy_perform
    // returns.
    lib.easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.c_str());
    lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
  }
  lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // The L matters: easy_setopt reads these from variable arguments as long.
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  lib.easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  // Keeps curl from using signals for its timeouts, which do not mix with threads.
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  lib.easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  CURLcode rc = lib.easy_perform(curl);
  // Any complete HTTP answer lands here, a 404 too, with its status and body; the other branch
  // drops a partly received body.
  if (rc == CURLE_OK) {
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
  } else {
    reply.body.clear();
    reply.error = lib.easy_strerror(rc);
  }
  lib.slist_free_all(headers);
  lib.easy_cleanup(curl);
  return reply;
}

void CurlTransport::Run() {
  std::unique_lock<std::mutex> hold(_lock);
  for (;;) {
    _wake.wait(hold, [&] { return _stopping || !_calls.empty(); });
    // Checked before the queue, so stopping wins over calls that still wait.
    if (_stopping) return;
    auto [call, done] = std::move(_calls.front());
    _calls.pop_front();
    // Released for the transfer, so that Send and Poll do not wait for the network.
    hold.unlock();
    services::HttpReply reply = SendNow(call);
    hold.lock();
    _replies.emplace_back(std::move(reply), std::move(done));
  }
}

}  // namespace platform::shared
