/*
 * Carries HTTP requests to Api::Handle and its answers back. The constructor sets the limits and
 * registers one handler for GET, POST and PUT on any path, so routing is left to the Api;
 * preflight requests and errors raised by httplib are answered here. Bind must succeed before Run,
 * which blocks until Stop is called.
 */
#include "server/HttpServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace server {

HttpServer::HttpServer(Api& api, HttpConfig config)
    : _api(api), _config(config), _http(std::make_unique<httplib::Server>()) {
  // The factory captures a copy of the number because httplib calls it later, when it starts
  // listening; httplib owns the pool it returns.
  const size_t threads = _config.threads;
  _http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  _http->set_payload_max_length(_config.maxBody);
  _http->set_read_timeout(_config.readTimeout);
  _http->set_write_timeout(_config.writeTimeout);
  _http->set_keep_alive_timeout(_config.keepAliveSeconds);
  // Answers go out whole at once: no wait on the peer's delayed acknowledgement.
  _http->set_tcp_nodelay(true);
  auto serve = [this](const httplib::Request& in, httplib::Response& out) {
    Request r;
    r.method = in.method;
    r.path = in.path;
    // emplace keeps the first value of a repeated parameter: "?a=1&a=2" gives a = 1.
    for (const auto& [key, value] : in.params) r.query.emplace(key, value);
    r.authorization = in.get_header_value("Authorization");
    r.body = in.body;
    r.address = in.remote_addr;
    if (_config.trustProxy) {
      std::string hops = in.get_header_value("X-Forwarded-For");
      // A proxy appends the peer it saw, so from "a, b" only b comes from the nearest proxy; what
      // precedes it may be the client's own text. Without the header the socket's address stays.
      size_t comma = hops.rfind(',');
      std::string last = comma == std::string::npos ? hops : hops.substr(comma + 1);
      last.erase(0, last.find_first_not_of(' '));
      if (!last.empty()) r.address = last;
    }
    Response answer = _api.Handle(r);
    out.status = answer.status;
    if (answer.retryAfter > 0) out.set_header("Retry-After", std::to_string(answer.retryAfter));
    out.set_header("Cache-Control", "no-store");
    out.set_header("Access-Control-Allow-Origin", "*");
    out.set_content(answer.body, "application/json");
  };
  const char* everything = "/.*";
  _http->Get(everything, serve);
  _http->Post(everything, serve);
  _http->Put(everything, serve);
  // The browser asks before a cross-origin request with a bearer token.
  _http->Options(everything, [](const httplib::Request&, httplib::Response& out) {
    out.status = 204;
    out.set_header("Access-Control-Allow-Origin", "*");
    out.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
    out.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    out.set_header("Access-Control-Max-Age", "86400");
  });
  // Answers httplib gives by itself (a body over the limit, a malformed request line) carry a
  // JSON body like every other.
  _http->set_error_handler([](const httplib::Request&, httplib::Response& out) {
    // httplib also calls this handler for error statuses set by the Api; those already have a body
    // and must keep it.
    if (!out.body.empty()) return;
    const bool large = out.status == 413;
    const char* code = large ? "body_too_large" : "bad_request";
    const char* message = large ? "the body is larger than the server takes"
                                : "the request is not one this server understands";
    out.set_header("Access-Control-Allow-Origin", "*");
    out.set_content(nlohmann::json{{"error", code}, {"message", message}}.dump(),
                    "application/json");
  });
}

HttpServer::~HttpServer() {
  Stop();
}

int HttpServer::Bind(const std::string& host, int port) {
  if (port == 0) return _http->bind_to_any_port(host);
  return _http->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::Run() {
  return _http->listen_after_bind();
}

void HttpServer::Stop() {
  // Does nothing when the server isn't running, so the destructor can follow an explicit Stop().
  if (_http->is_running()) _http->stop();
}

}  // namespace server
