#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "services/HttpTransport.h"

namespace platform::shared {

// HTTP through libcurl on a worker thread of its own: Send() only queues the call, so a frame
// never waits on the network; Poll() (main thread) runs the completions of the calls answered
// since. Requests time out (5 s to connect, 20 s in all) with an error reply.
class CurlTransport : public services::HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  void Send(services::HttpCall call, Done done) override;
  void Poll() override;
  // Sends one call and waits for its reply (the command line, never a frame).
  static services::HttpReply SendNow(const services::HttpCall& call);

 private:
  void Run();
  std::mutex _lock;
  std::condition_variable _wake;
  std::deque<std::pair<services::HttpCall, Done>> _calls;
  std::vector<std::pair<services::HttpReply, Done>> _replies;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace platform::shared
