/*
 * Puts the API behind a real TCP socket on the loopback and checks what only shows there: status
 * lines, headers, body limits and read timeouts. The fixture first builds the store, verifier and
 * API, then an HTTP server with short timeouts that runs on a thread of its own; teardown undoes
 * this in the opposite order. Well-formed requests go through httplib's client, while cut-off or
 * malformed ones are written byte for byte on a plain socket.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "ServerFixture.h"
#include "server/HttpServer.h"

namespace servertest {
namespace {

// The API behind a real socket on the loopback.
class HttpTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server::HttpConfig config;
    config.threads = 4;
    // Far shorter than the 3 s that Raw waits, so a stalled client is seen to be dropped by the
    // server and not by the test's own timeout.
    config.readTimeout = std::chrono::milliseconds(300);
    config.keepAliveSeconds = 1;
    config.maxBody = limits.maxBody;
    http = std::make_unique<server::HttpServer>(*api, config);
    // Port 0 lets the system pick a free port, so runs side by side do not collide; Bind returns
    // the one chosen.
    port = http->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    serving = std::thread([this] { http->Run(); });
    // Run has only just begun on the other thread, so the health path is polled until it answers:
    // at most 200 tries with 5 ms between them.
    httplib::Client probe("127.0.0.1", port);
    for (int i = 0; i < 200 && !probe.Get("/v1/health"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    // Stop lets Run return, without which the join would wait forever. The HTTP server was built
    // on *api, so it goes before the base class frees that.
    http->Stop();
    serving.join();
    http.reset();
    ServerTest::TearDown();
  }
  // Sends `bytes` on a new connection and reads until the server closes it (or 3 s pass).
  std::string Raw(const std::string& bytes, int pauseMs = 0) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    timeval tv{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // With MSG_NOSIGNAL a connection the server has already closed gives an error here; a SIGPIPE
    // would end the whole test program.
    EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fd);
    return out;
  }

  std::unique_ptr<server::HttpServer> http;
  std::thread serving;
  int port = 0;
};

TEST_F(HttpTest, RequestsTravelAsJsonOverHttp) {
  httplib::Client c("127.0.0.1", port);
  auto made = c.Post("/v1/players", R"({"name":"Ada"})", "application/json");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, 201);
  EXPECT_EQ(made->get_header_value("Content-Type"), "application/json");
  auto j = nlohmann::json::parse(made->body);
  httplib::Headers auth = {{"Authorization", "Bearer " + j["secret"].get<std::string>()}};
  auto seed = c.Post("/v1/seeds", auth,
                     nlohmann::json{{"player", j["player"]}, {"game", "blockstack"}}.dump(),
                     "application/json");
  ASSERT_TRUE(seed);
  EXPECT_EQ(seed->status, 201) << seed->body;
  auto board = c.Get("/v1/leaderboards/blockstack?board=week&limit=5");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200);
  EXPECT_EQ(nlohmann::json::parse(board->body)["board"], "week:2026-W53");
  // The browser's question before a request with a token.
  auto pre = c.Options("/v1/records");
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->status, 204);
  EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
            std::string::npos);
}

TEST_F(HttpTest, OversizeBodiesAndSlowClientsAreCutOff) {
  // A body announced larger than the limit is refused before it is read.
  std::string big =
      Raw("POST /v1/records HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
          "Content-Length: 50000000\r\nConnection: close\r\n\r\n{");
  // rfind with position 0 matches at the start only, so this reads "begins with".
  EXPECT_EQ(big.rfind("HTTP/1.1 413", 0), 0u) << big;
  EXPECT_NE(big.find("body_too_large"), std::string::npos);
  // A client that stops halfway through its headers is dropped after the read timeout, and the
  // server answers others meanwhile.
  std::thread slow([&] {
    std::string cut = Raw("GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    EXPECT_EQ(cut.find("\"status\":\"ok\""), std::string::npos) << cut;
  });
  httplib::Client c("127.0.0.1", port);
  auto health = c.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  slow.join();
  std::string garbage = Raw("NOT HTTP AT ALL\r\n\r\n");
  EXPECT_EQ(garbage.rfind("HTTP/1.1 400", 0), 0u) << garbage;
  EXPECT_EQ(store->Count("submissions"), 0);
}

}  // namespace
}  // namespace servertest
