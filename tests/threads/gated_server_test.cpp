// The editor's HTTP server under clients that hold connections open: slow ones, endless ones
// and too many, while an ordinary request is still answered at once.
#include "app/editor/gated_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/editor/editor_server.h"

using namespace lumatide_host;

namespace {
using Clock = std::chrono::steady_clock;

// A connection of our own from a given loopback address, reading with a time limit.
class RawClient {
 public:
  RawClient(int port, const char* from = "127.0.0.1") {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{6, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient() { close(fd); }

  bool Send(const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes (or the time limit).
  std::string Answer() {
    std::string text;
    char piece[4096];
    for (ssize_t n; (n = recv(fd, piece, sizeof piece, 0)) > 0;) text.append(piece, n);
    return text;
  }

  int fd = -1;
  bool connected = false;
};

class GatedServerTest : public ::testing::Test {
 protected:
  void Start(int threads) {
    server = std::make_unique<GatedServer>(threads, MAX_REQUEST_BODY);
    server->Get("/", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("here", "text/plain");
    });
    server->Get("/wait", [this](const httplib::Request&, httplib::Response& r) {
      std::unique_lock lock(mutex);
      waiting = true;
      changed.notify_all();
      changed.wait(lock, [this] { return released; });
      r.set_content("waited", "text/plain");
    });
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    serving = std::thread([this] { server->Listen(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    Release();
    if (server) server->Stop();
    if (serving.joinable()) serving.join();
  }
  void Release() {
    const std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  // An ordinary request from its own connection; its answer or "" within two seconds.
  std::string Ordinary(const char* path = "/") {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    const auto response = client.Get(path);
    return response ? std::to_string(response->status) + " " + response->body : "";
  }

  std::unique_ptr<GatedServer> server;
  int port = 0;
  std::thread serving;
  std::mutex mutex;
  std::condition_variable changed;
  bool waiting = false;
  bool released = false;
};

TEST_F(GatedServerTest, SlowAndEndlessClientsHoldNoThreadAndAreCutOffAtTheDeadline) {
  // As many threads as the editor has; more slow clients than threads.
  Start(MAX_EVENT_STREAMS + REQUEST_THREADS);
  const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string post = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 20\r\n\r\n";
  std::vector<std::unique_ptr<RawClient>> heads, bodies;
  for (int i = 0; i < 24; ++i) heads.push_back(std::make_unique<RawClient>(port));
  for (int i = 0; i < 8; ++i) {
    bodies.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(bodies.back()->Send(post));
  }
  RawClient endless(port);
  ASSERT_TRUE(endless.Send("GET / HTTP/1.1\r\nX-Endless: "));
  std::string endlessAnswer;
  std::thread flood([&] {
    // Header bytes for as long as the server takes them.
    const std::string more(1024, 'a');
    for (int i = 0; i < 1024 && endless.Send(more); ++i) {
    }
    endlessAnswer = endless.Answer();
  });
  // A byte a second from each slow client, for two seconds, then an ordinary request: it is
  // answered at once although every slow client is still sending.
  for (int second = 0; second < 2; ++second) {
    for (auto& c : heads) c->Send(head.substr(second, 1));
    for (auto& c : bodies) c->Send("x");
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  const auto asked = Clock::now();
  EXPECT_EQ(Ordinary(), "200 here");
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
  flood.join();
  EXPECT_EQ(endlessAnswer.substr(0, 12), "HTTP/1.1 431") << endlessAnswer.substr(0, 200);
  // At the deadline each slow client is told why and its connection closed.
  for (auto* group : {&heads, &bodies}) {
    for (auto& c : *group) {
      const std::string answer = c->Answer();
      EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << answer;
      EXPECT_NE(answer.find("took longer than 3 s"), std::string::npos) << answer;
    }
  }
}

TEST_F(GatedServerTest, ConnectionsBeyondTheCapsAreAnswered503AtOnce) {
  Start(2);
  // One address fills its share: its next connection is refused, another address is served.
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < MAX_CONNECTIONS_PER_CLIENT; ++i) {
    held.push_back(std::make_unique<RawClient>(port, "127.0.0.1"));
  }
  RawClient beyondShare(port, "127.0.0.1");
  ASSERT_TRUE(beyondShare.connected);
  const std::string refused = beyondShare.Answer();
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503") << refused;
  EXPECT_NE(refused.find("64 from one address"), std::string::npos) << refused;
  RawClient other(port, "127.0.0.2");
  ASSERT_TRUE(other.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  EXPECT_EQ(other.Answer().substr(0, 12), "HTTP/1.1 200");
  // Every address together: the cap in all.
  for (int i = 0; i < MAX_CONNECTIONS - MAX_CONNECTIONS_PER_CLIENT; ++i) {
    held.push_back(std::make_unique<RawClient>(port, "127.0.0.2"));
  }
  RawClient beyondAll(port, "127.0.0.3");
  const std::string full = beyondAll.Answer();
  EXPECT_EQ(full.substr(0, 12), "HTTP/1.1 503") << full;
  // Closing some lets the next one in.
  held.clear();
  const auto giveUp = Clock::now() + std::chrono::seconds(3);
  std::string answer;
  while ((answer = Ordinary()) != "200 here" && Clock::now() < giveUp) {
  }
  EXPECT_EQ(answer, "200 here");
}

TEST_F(GatedServerTest, ARequestNoThreadTakesInTimeIsAnswered503) {
  Start(1);
  RawClient holding(port);
  ASSERT_TRUE(holding.Send("GET /wait HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return waiting; });
  }
  // The one thread is taken: a whole request waits for it QUEUE_WAIT, then is told so.
  RawClient queued(port);
  ASSERT_TRUE(queued.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  const std::string answer = queued.Answer();
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 503") << answer;
  EXPECT_NE(answer.find("busy"), std::string::npos) << answer;
  Release();
  EXPECT_NE(holding.Answer().find("waited"), std::string::npos);
  EXPECT_EQ(Ordinary(), "200 here");
}

}  // namespace
