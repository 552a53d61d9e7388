#include "platform/shared/CurlTransport.h"

#include <curl/curl.h>

namespace platform::shared {

namespace {

size_t Collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

}  // namespace

CurlTransport::CurlTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  _worker = std::thread([this] { Run(); });
}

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
    replies.swap(_replies);
  }
  for (auto& [reply, done] : replies)
    if (done) done(reply);
}

services::HttpReply CurlTransport::SendNow(const services::HttpCall& call) {
  services::HttpReply reply;
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "no HTTP client";
    return reply;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (!call.token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + call.token).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  if (call.method != "GET") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
  } else {
    reply.body.clear();
    reply.error = curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

void CurlTransport::Run() {
  std::unique_lock<std::mutex> hold(_lock);
  for (;;) {
    _wake.wait(hold, [&] { return _stopping || !_calls.empty(); });
    if (_stopping) return;
    auto [call, done] = std::move(_calls.front());
    _calls.pop_front();
    hold.unlock();
    services::HttpReply reply = SendNow(call);
    hold.lock();
    _replies.emplace_back(std::move(reply), std::move(done));
  }
}

}  // namespace platform::shared
