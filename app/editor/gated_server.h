#pragma once
// An HTTP server whose threads see only whole requests. cpp-httplib hands each accepted
// connection to a thread that then waits for its headers, with a read timeout that restarts at
// every byte, so a few clients sending a byte a second hold every thread. Here one thread reads
// every connection's head and body at once (poll), within REQUEST_DEADLINE, and the request
// goes to a thread only when it is all there; connections beyond the caps, and requests no
// thread takes within QUEUE_WAIT, are answered 503 rather than left waiting. One request a
// connection: each answer closes its connection.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumatide_host {

// Connections open at once, in all and from one address; more are answered 503 at once.
constexpr int MAX_CONNECTIONS = 128;
constexpr int MAX_CONNECTIONS_PER_CLIENT = 64;
// From its connection to the last byte of its body, a request has this long (408 after).
constexpr auto REQUEST_DEADLINE = std::chrono::seconds(3);
// A request line and headers beyond this are refused (431).
constexpr std::size_t MAX_REQUEST_HEAD = 16 * 1024;
// A whole request no thread has taken in this time is answered 503.
constexpr auto QUEUE_WAIT = std::chrono::seconds(3);
// An answer that the client does not take in this time ends its connection.
constexpr auto WRITE_DEADLINE = std::chrono::seconds(10);

class GatedServer : public httplib::Server {
 public:
  // threads: how many requests are served at once (an event stream holds one for its life).
  // bodyCap: a body announced beyond it goes to a thread on its head alone, to be refused.
  GatedServer(int threads, std::size_t bodyCap);
  GatedServer(const GatedServer&) = delete;
  GatedServer& operator=(const GatedServer&) = delete;
  ~GatedServer() override;

  // Serves on the bound port until Stop; false when it could not.
  bool Listen();
  // From any thread: ends Listen.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  // A connection whose request is arriving, or whose answer has gone and which is read to
  // its end before it closes, so the client is not reset before it has read the answer.
  struct Arrival {
    int socket = -1;
    std::string client;
    std::string bytes;
    Clock::time_point deadline;
    bool closing = false;
    bool refused = false;  // beyond the caps: to be answered 503, and not counted
  };
  struct Ready {
    int socket = -1;
    std::string client;
    std::string bytes;
    Clock::time_point since;
  };

  // Called by httplib's accepting thread, which runs each task at once (see the task queue).
  bool process_and_close_socket(socket_t socket) override;
  void Gate();
  // Reads what has come; true when the arrival is done with (handed on or answered).
  bool Take(Arrival& arrival);
  // Answers a refusal at once and starts closing.
  void Answer(Arrival& arrival, int status, const std::string& why);
  void Work();
  void Wake();
  void Forget(int socket, const std::string& client);

  int threadCount;
  std::size_t bodyCap;
  int wake[2] = {-1, -1};  // a pipe that wakes the gate

  std::mutex mutex;  // everything below
  std::condition_variable readyOrStopping;
  std::vector<Arrival> incoming;  // accepted, or served and closing, not yet seen by the gate
  std::deque<Ready> ready;
  std::map<std::string, int> perClient;
  int open = 0;      // connections counted against the caps
  int refusing = 0;  // refused connections still being closed
  bool stopping = false;

  std::thread gate;
  std::vector<std::thread> workers;
};

}  // namespace lumatide_host
