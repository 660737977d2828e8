/*
 * One gate thread takes connections in and reads them, and a fixed set of workers serves them. A
 * connection is accepted on httplib's thread, queued in incoming, read by the gate until its
 * request is whole, queued in ready, served by a worker, then put back in incoming so that the
 * gate can read it to its end and close it. The two queues, the connection counts and the stopping
 * flag are shared under one mutex, while the gate's own list of arrivals needs no lock. Whoever
 * adds to incoming must call Wake afterwards, since the gate may be asleep in poll.
 */
#include "app/editor/gated_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <utility>

namespace lumatide_host {

namespace {
// How long a connection that has had its answer is read to its end before it closes.
constexpr auto LINGER = std::chrono::seconds(1);
// The most one Take reads from a connection. What is left makes the next poll return at once, so a
// client sending a lot cannot keep the gate from the others.
constexpr std::size_t READ_PIECE = 16 * 1024;

// httplib's accepting thread runs each connection's task at once: the task only hands the
// connection to the gate.
class AtOnce : public httplib::TaskQueue {
 public:
  // Runs on the accepting thread itself, so a task that waited here would hold up every later
  // connection.
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

// A time as a poll timeout. The lower bound matters: a deadline already past would give a negative
// number, which poll takes as "wait without end". So -5 ms becomes 0, and two minutes becomes
// 60000.
int Milliseconds(std::chrono::steady_clock::duration d) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

std::string Address(const sockaddr_storage& address) {
  // Zeroed, so an address of another family, or one that could not be read, gives an empty text.
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
              sizeof text);
  }
  return text;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return -1;
}

// A request read whole by the gate, handed to httplib as its stream: reads give the bytes
// read already and never wait; writes wait for the client up to WRITE_DEADLINE.
class WholeRequestStream : public httplib::Stream {
 public:
  WholeRequestStream(int socket, const std::string& bytes) : fd(socket), bytes(bytes) {}

  bool is_readable() const override { return at < bytes.size(); }
  // Whether the client is still there; a full send buffer is for write to wait on.
  bool is_writable() const override {
    // A timeout of 0 only asks for the present state and never waits.
    pollfd p{fd, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 0) < 0) return errno == EINTR;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (p.revents & POLLIN) {
      char byte;
      // Readable can mean either more bytes or the end of the stream. Peeking tells them apart
      // without taking the byte: 0 is the client's close, anything else counts as still there.
      return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
    }
    return true;
  }
  ssize_t read(char* out, std::size_t size) override {
    // Gives 0 once the bytes are used up, which ends the stream for httplib. That also happens
    // with a body beyond the cap, of which only the part that came with the head is here.
    const std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* data, std::size_t size) override {
    // One deadline for the whole call, not for each piece, so a client that takes a few bytes at a
    // time cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + WRITE_DEADLINE;
    std::size_t sent = 0;
    while (sent < size) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
      // by default end the process.
      const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{fd, POLLOUT, 0};
        const int left = Milliseconds(deadline - std::chrono::steady_clock::now());
        if (left > 0 && poll(&p, 1, left) >= 0) continue;
      }
      // Also reached when part of the data has gone out: the caller learns only that the write as
      // a whole failed.
      return -1;
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    EndOf(getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    EndOf(getsockname, ip, port);
  }
  socket_t socket() const override { return fd; }

 private:
  // The address and port of one end of the connection, as getpeername or getsockname gives it.
  void EndOf(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // On failure ip and port keep what the caller had put in them.
    if (name(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    ip = Address(address);
    port = PortOf(address);
  }

  int fd;
  // A reference, not a copy: the request's bytes must outlive the stream, as they do in Work,
  // where the request is declared first.
  const std::string& bytes;
  std::size_t at = 0;
};

// Where the head (request line and headers) ends, or npos while it has not arrived.
std::size_t HeadEnd(const std::string& bytes) {
  const std::size_t at = bytes.find("\r\n\r\n");
  // The end includes the blank line: "GET / HTTP/1.1" is 14 characters, so with its four closing
  // bytes the head ends at 18, where a body would begin.
  return at == std::string::npos ? at : at + 4;
}

// A header's value in a head, or false when there is none.
bool HeaderValue(const std::string& head, const char* name, std::string& value) {
  // The search starts at the first line break, which skips the request line. Names are compared
  // without regard to case, and the first header that matches wins.
  const std::size_t length = std::strlen(name);
  for (std::size_t line = head.find("\r\n"); line != std::string::npos;
       line = head.find("\r\n", line + 2)) {
    const std::size_t start = line + 2;
    // The size check comes first, so the colon is never looked for past the end. At the closing
    // blank line nothing is left and the check fails.
    if (head.size() - start > length && head[start + length] == ':' &&
        strncasecmp(head.c_str() + start, name, length) == 0) {
      const std::size_t end = head.find("\r\n", start);
      value = head.substr(start + length + 1, end - start - length - 1);
      const std::size_t first = value.find_first_not_of(" \t");
      const std::size_t last = value.find_last_not_of(" \t");
      value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
      return true;
    }
  }
  return false;
}

const char* Reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
  }
}

int Seconds(std::chrono::seconds s) {
  return static_cast<int>(s.count());
}
}  // namespace

GatedServer::GatedServer(int threads, std::size_t bodyCap)
    : threadCount(threads), bodyCap(bodyCap) {
  new_task_queue = [] { return new AtOnce; };
  // Non-blocking at both ends: the gate can drain the pipe until it is empty, and Wake never waits
  // on a full one. When no pipe can be had, the -1 makes Listen return false.
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
}

GatedServer::~GatedServer() {
  // Stop writes to the pipe, so it has to come before the pipe is closed.
  Stop();
  if (wake[0] >= 0) close(wake[0]);
  if (wake[1] >= 0) close(wake[1]);
}

bool GatedServer::Listen() {
  if (wake[0] < 0) return false;
  // httplib listens with a backlog of 5: a burst of connections beyond it would wait for the
  // client to retry, and arrive out of order. The system's largest takes a tab's burst.
  ::listen(svr_sock_, SOMAXCONN);
  gate = std::thread([this] { Gate(); });
  for (int i = 0; i < threadCount; ++i) workers.emplace_back([this] { Work(); });
  const bool listened = listen_after_bind();
  // listen_after_bind can also return without Stop having been called; the gate and the workers
  // must be told to end before they are joined.
  Stop();
  gate.join();
  for (std::thread& worker : workers) worker.join();
  workers.clear();
  // With all threads joined, the queues can be read without the lock. A worker may have put a
  // connection into incoming after the gate had ended, so this must follow the workers' joins.
  for (const Ready& r : ready) close(r.socket);
  for (const Arrival& a : incoming) close(a.socket);
  ready.clear();
  incoming.clear();
  return listened;
}

void GatedServer::Stop() {
  {
    // Set under the lock, so a worker that has just checked the flag and is about to sleep cannot
    // miss the notification. Calling Stop again does no harm, and Listen and the destructor both
    // do.
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  readyOrStopping.notify_all();
  Wake();
  stop();
}

void GatedServer::Wake() {
  if (wake[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);  // a full pipe wakes as well
}

// For counted connections only; a refused one is in neither count and lowers refusing instead. A
// client's entry goes with its last connection, which keeps the map from growing with every
// address seen.
void GatedServer::Forget(int socket, const std::string& client) {
  close(socket);
  const std::lock_guard lock(mutex);
  --open;
  if (--perClient[client] == 0) perClient.erase(client);
}

bool GatedServer::process_and_close_socket(socket_t socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length);
  fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
  fcntl(socket, F_SETFD, FD_CLOEXEC);
  Arrival arrival{socket, Address(address), "", Clock::now() + REQUEST_DEADLINE};
  {
    const std::lock_guard lock(mutex);
    // Refused connections cost a socket too while they linger, so they have a limit of their own;
    // beyond it a connection is closed without an answer.
    if (stopping || refusing >= MAX_CONNECTIONS) {
      close(socket);
      return false;
    }
    // Looking the client up creates an entry of 0 when it is new, which is why a refusal below may
    // have to erase it again.
    int& fromClient = perClient[arrival.client];
    // The counts are those before this connection: with 63 open from an address the 64th is taken,
    // and with 64 open the next is refused.
    arrival.refused = open >= MAX_CONNECTIONS || fromClient >= MAX_CONNECTIONS_PER_CLIENT;
    if (arrival.refused) {
      ++refusing;
      if (fromClient == 0) perClient.erase(arrival.client);
    } else {
      ++open;
      ++fromClient;
    }
    incoming.push_back(std::move(arrival));
  }
  Wake();
  return true;
}

void GatedServer::Answer(Arrival& arrival, int status, const std::string& why) {
  const std::string body = why + "\n";
  const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                             "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  // A few hundred bytes go into any socket's empty send buffer.
  [[maybe_unused]] const ssize_t n =
      send(arrival.socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // Only the sending side is shut: the client sees the answer end, while what it still sends can
  // be read and dropped.
  shutdown(arrival.socket, SHUT_WR);
  arrival.closing = true;
  arrival.bytes.clear();
  arrival.deadline = Clock::now() + LINGER;
}

bool GatedServer::Take(Arrival& arrival) {
  char piece[READ_PIECE];
  // What a closing connection sends is thrown away. It is done when the client closes or on a real
  // error, but not when there is merely nothing to read.
  if (arrival.closing) {
    const ssize_t n = recv(arrival.socket, piece, sizeof piece, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
  }
  const ssize_t n = recv(arrival.socket, piece, sizeof piece, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) return true;  // gone before its request was whole
  arrival.bytes.append(piece, static_cast<std::size_t>(n));
  const std::size_t headEnd = HeadEnd(arrival.bytes);
  // Until the head has ended, all that has come counts as head; after that only the head is
  // measured, so body bytes that came along do not trip the limit.
  if (headEnd == std::string::npos ? arrival.bytes.size() > MAX_REQUEST_HEAD
                                   : headEnd > MAX_REQUEST_HEAD) {
    Answer(arrival, 431,
           "a request's line and headers may hold at most " +
               std::to_string(MAX_REQUEST_HEAD / 1024) + " KiB");
    return false;
  }
  if (headEnd == std::string::npos) return false;
  const std::string head = arrival.bytes.substr(0, headEnd);
  std::string value;
  if (HeaderValue(head, "Transfer-Encoding", value)) {
    Answer(arrival, 411, "give a request body with its Content-Length");
    return false;
  }
  // Stays 0 without a Content-Length, so such a request is whole as soon as its head is.
  unsigned long long length = 0;
  if (HeaderValue(head, "Content-Length", value)) {
    errno = 0;
    char* end = nullptr;
    length = std::strtoull(value.c_str(), &end, 10);
    // strtoull would accept a sign or leading spaces, so the text must be digits throughout;
    // ERANGE catches a number too large for the type.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
        errno == ERANGE) {
      Answer(arrival, 400, "the Content-Length is not a number of bytes");
      return false;
    }
  }
  // A body beyond the cap is not waited for: the server refuses it on the head.
  if (length <= bodyCap && arrival.bytes.size() - headEnd < length) return false;
  {
    // The connection stays counted while it is queued and served; the time stored here starts its
    // QUEUE_WAIT.
    const std::lock_guard lock(mutex);
    ready.push_back(Ready{arrival.socket, arrival.client, std::move(arrival.bytes), Clock::now()});
  }
  readyOrStopping.notify_one();
  arrival.socket = -1;  // its thread closes it
  return true;
}

void GatedServer::Gate() {
  std::vector<Arrival> arrivals;
  std::vector<pollfd> polled;
  for (;;) {
    std::vector<Ready> stale;  // whole requests no thread took in time
    // The longest sleep when nothing is due; the earliest deadline below shortens it.
    Clock::time_point next = Clock::now() + std::chrono::seconds(60);
    {
      const std::lock_guard lock(mutex);
      if (stopping) break;
      for (Arrival& a : incoming) arrivals.push_back(std::move(a));
      incoming.clear();
      // Requests are queued in the order they became whole, so the front is the oldest and the
      // search can stop at the first one still in time.
      while (!ready.empty() && Clock::now() - ready.front().since >= QUEUE_WAIT) {
        stale.push_back(std::move(ready.front()));
        ready.pop_front();
      }
      if (!ready.empty()) next = ready.front().since + QUEUE_WAIT;
    }
    for (Ready& r : stale) {
      // Its empty deadline is never used: Answer sets a new one before the deadlines are looked
      // at.
      arrivals.push_back(Arrival{r.socket, r.client, "", {}});
      Answer(arrivals.back(), 503,
             "the editor is busy with " + std::to_string(threadCount) +
                 " requests: try again in a moment");
    }
    for (Arrival& a : arrivals) {
      if (a.refused && !a.closing) {
        Answer(a, 503,
               "the editor has as many connections open as it takes (" +
                   std::to_string(MAX_CONNECTIONS_PER_CLIENT) + " from one address, " +
                   std::to_string(MAX_CONNECTIONS) + " in all): close some and try again");
      }
      next = std::min(next, a.deadline);
    }
    // Slot 0 is the wake pipe, so arrival i has slot i + 1. The list of arrivals must not change
    // between here and the loop that reads the results.
    polled.assign(1, pollfd{wake[0], POLLIN, 0});
    for (const Arrival& a : arrivals) polled.push_back(pollfd{a.socket, POLLIN, 0});
    if (poll(polled.data(), polled.size(), Milliseconds(next - Clock::now())) < 0 &&
        errno != EINTR) {
      break;
    }
    if (polled[0].revents & POLLIN) {
      char drain[64];
      while (::read(wake[0], drain, sizeof drain) > 0) {
      }
    }
    const Clock::time_point now = Clock::now();
    std::vector<Arrival> kept;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      Arrival& a = arrivals[i];
      bool done = false;
      if (polled[i + 1].revents != 0) done = Take(a);
      // An arrival that Take has just answered has a deadline a LINGER ahead, so it is not
      // answered a second time here.
      if (!done && now >= a.deadline) {
        if (a.closing) {
          done = true;
        } else {
          Answer(a, 408,
                 "the request took longer than " + std::to_string(Seconds(REQUEST_DEADLINE)) +
                     " s to arrive");
        }
      }
      if (!done) {
        // Arrivals that go on move to a new list. A finished one with socket -1 now belongs to
        // ready and must not be closed here.
        kept.push_back(std::move(a));
      } else if (a.socket >= 0) {
        if (a.refused) {
          close(a.socket);
          const std::lock_guard lock(mutex);
          --refusing;
        } else {
          Forget(a.socket, a.client);
        }
      }
    }
    arrivals = std::move(kept);
  }
  for (const Arrival& a : arrivals) close(a.socket);
}

void GatedServer::Work() {
  for (;;) {
    Ready request;
    {
      std::unique_lock lock(mutex);
      readyOrStopping.wait(lock, [&] { return stopping || !ready.empty(); });
      // Checked before the queue: requests still waiting at the stop are not served, and Listen
      // closes their connections.
      if (stopping) return;
      request = std::move(ready.front());
      ready.pop_front();
    }
    WholeRequestStream stream(request.socket, request.bytes);
    bool closed = false;
    // The true tells httplib to close after this answer, in keeping with one request a connection.
    process_request(stream, true, closed, nullptr);
    shutdown(request.socket, SHUT_WR);
    {
      // The worker does not wait for the client to close but gives the socket back to the gate,
      // already marked as closing, and is free for the next request.
      const std::lock_guard lock(mutex);
      incoming.push_back(
          Arrival{request.socket, request.client, "", Clock::now() + LINGER, true});
    }
    Wake();
  }
}

}  // namespace lumatide_host
