/*
 * Serves the editor over HTTP on the loopback address and paints its pictures on a separate
 * thread. A request passes Admit first; an edit then runs under sessionMutex, raises the change
 * count and calls Publish, which wakes the painter and the open event streams. The painter
 * captures under sessionMutex, encodes without it and leaves the finished event text for the
 * streams. eventMutex guards what painter and streams share, and no code here takes one of the two
 * mutexes while holding the other. Bind must succeed before Serve, since it makes the token and
 * port that Admit compares with.
 */
#include "app/editor/editor_server.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/editor/editor_page.h"

namespace lumatide_host {

namespace {
// How often an idle event stream looks whether its tab is still there.
constexpr auto STREAM_CHECK = std::chrono::milliseconds(500);

// Bytes from the system's random source; false when it gives none.
bool RandomBytes(unsigned char* out, std::size_t n) {
  // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop runs
  // until n is zero. On failure errno still holds the reason, which Bind reports.
  while (n > 0) {
    const ssize_t got = getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// Base64: URL-safe without padding for the token, the standard form for data URLs.
std::string Base64(const unsigned char* data, std::size_t n, bool urlSafe) {
  const char* alphabet = urlSafe
                             ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((n + 2) / 3 * 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // bits is not cleared: digits already written move up and off the top, and the mask hides
    // them. After the inner loop count is 0, 2 or 4, the number of bits still waiting.
    bits = (bits << 8) | data[i];
    count += 8;
    while (count >= 6) {
      count -= 6;
      text += alphabet[(bits >> count) & 0x3F];
    }
  }
  // Leftover bits are filled with zeros on the right. The single byte 0x4D gives 010011, "T", then
  // 01 becomes 010000, "Q"; the standard form pads this to "TQ==".
  if (count > 0) text += alphabet[(bits << (6 - count)) & 0x3F];
  if (!urlSafe) text.append((4 - text.size() % 4) % 4, '=');
  return text;
}

// A PNG as the page's image source; "" for none.
std::string PngDataUrl(const std::vector<std::uint8_t>& png) {
  if (png.empty()) return "";
  return "data:image/png;base64," + Base64(png.data(), png.size(), false);
}

// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The value of the named cookie in a Cookie header, or "".
std::string CookieValue(const std::string& header, const std::string& name) {
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(at, end - at);
    const std::size_t start = pair.find_first_not_of(' ');
    pair = start == std::string::npos ? "" : pair.substr(start);
    // The name must be followed directly by '=', so a search for "ab" does not accept "abc=1". In
    // "x=1; ab=2" the second pair has lost its leading space by now, and the result is "2".
    if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 &&
        pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
    at = end + 1;
  }
  return "";
}

// Returns void, so a handler can fill in the answer and leave in one return statement.
void Refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(why + "\n", "text/plain; charset=utf-8");
}
}  // namespace

// An open event stream keeps a thread busy, so the pool has one for each allowed stream plus
// REQUEST_THREADS for the rest. Without the sum, open tabs could leave no thread for edits.
EditorServer::EditorServer(EditorSession& session, int threads)
    : session(session), server(MAX_EVENT_STREAMS + REQUEST_THREADS, MAX_REQUEST_BODY), pictures(threads) {
  server.set_payload_max_length(MAX_REQUEST_BODY);
  // Runs ahead of the routes below, so their handlers do not check the token themselves.
  server.set_pre_routing_handler(
      [this](const httplib::Request& q, httplib::Response& r) { return Admit(q, r); });
  server.Get("/", [this](const httplib::Request& q, httplib::Response& r) { Page(q, r); });
  server.Get("/api/state", [this](const httplib::Request&, httplib::Response& r) {
    r.set_content(StateText(), "application/json");
  });
  server.Post("/api/edit", [this](const httplib::Request& q, httplib::Response& r) { Edit(q, r); });
  server.Post("/api/undo", [this](const httplib::Request&, httplib::Response& r) {
    // this->session is the member; plain session would name the constructor's parameter, which the
    // lambda does not capture.
    Change(r, [this] { return this->session.Undo(); });
  });
  server.Post("/api/redo", [this](const httplib::Request&, httplib::Response& r) {
    Change(r, [this] { return this->session.Redo(); });
  });
  server.Post("/api/time", [this](const httplib::Request& q, httplib::Response& r) {
    // With false as the last argument, parse returns a discarded value for bad text instead of
    // throwing.
    const nlohmann::json request = nlohmann::json::parse(q.body, nullptr, false);
    if (request.is_discarded()) return Refuse(r, 400, "the time is not valid JSON");
    Change(r, [&] { return this->session.SetTime(request); });
  });
  server.Post("/api/sample", [this](const httplib::Request& q, httplib::Response& r) {
    const nlohmann::json request = nlohmann::json::parse(q.body, nullptr, false);
    if (request.is_discarded()) return Refuse(r, 400, "the sample object is not valid JSON");
    Change(r, [&] { return this->session.SetSampleObject(request); });
  });
  server.Post("/api/save", [this](const httplib::Request& q, httplib::Response& r) {
    Write(q, r, &EditorSession::Save);
  });
  server.Post("/api/export", [this](const httplib::Request& q, httplib::Response& r) {
    Write(q, r, &EditorSession::Export);
  });
  server.Get("/api/bitmap",
             [this](const httplib::Request& q, httplib::Response& r) { Bitmap(q, r); });
  server.Get("/api/events", [this](const httplib::Request&, httplib::Response& r) { Events(r); });
}

// Serve is what joins the painter, so it must have returned before the object is destroyed:
// destroying a joinable std::thread ends the program.
EditorServer::~EditorServer() {
  Stop();
}

bool EditorServer::Bind(int wanted, std::string& error) {
  unsigned char secret[TOKEN_BYTES];
  if (!RandomBytes(secret, sizeof secret)) {
    error = std::string("no token from the system's random source: ") + std::strerror(errno);
    return false;
  }
  token = Base64(secret, sizeof secret, true);
  // For 0 the system picks a free port and its number is kept; otherwise port becomes wanted, or
  // -1 when binding fails. Url and Admit use the result, so they name the real port.
  port = wanted == 0                                ? server.bind_to_any_port("127.0.0.1")
         : server.bind_to_port("127.0.0.1", wanted) ? wanted
                                                    : -1;
  if (port <= 0) {
    error = "cannot listen on 127.0.0.1" + (wanted ? ":" + std::to_string(wanted) : "") + ": " +
            std::strerror(errno);
    return false;
  }
  return true;
}

bool EditorServer::Serve() {
  painter = std::thread([this] { Paint(); });
  const bool served = server.Listen();
  // Listen may also end without a call to Stop. The painter would then still be waiting, and the
  // join would not return.
  Stop();
  painter.join();
  return served;
}

void EditorServer::Stop() {
  {
    // Set under the mutex that waiting threads hold while they test it. Otherwise the flag could
    // change between a test and its wait, and the painter, which waits without a timeout, would
    // miss the wake-up.
    const std::lock_guard lock(eventMutex);
    stopping = true;
  }
  changed.notify_all();
  server.Stop();
}

// Paint compares published with a value of changes, so the two must count the same changes. Change
// raises changes first, so published may trail it for a moment.
void EditorServer::Publish() {
  {
    const std::lock_guard lock(eventMutex);
    ++published;
  }
  changed.notify_all();
}

void EditorServer::Paint() {
  std::optional<std::uint64_t> painted;  // the change the newest picture shows
  for (;;) {
    {
      std::unique_lock lock(eventMutex);
      // The first picture needs no edit, as painted is still empty. Later edits are gathered: if
      // changes 5, 6 and 7 are published while 4 is being encoded, one pass at 7 covers all three.
      changed.wait(lock, [&] { return stopping || !painted || published > *painted; });
      if (stopping) return;
    }
    std::string error;
    bool made = false;
    std::uint64_t change = 0;
    {
      // Edits wait while the texture is read; the encoding below lets them go on.
      const std::lock_guard lock(sessionMutex);
      // Read under the same lock as the texture, so the number belongs to the state captured. Read
      // after the lock, it could count an edit that the picture does not show, and no new picture
      // would follow.
      change = changes;
      made = pictures.Capture(session.Texture(), session.Time(), session.SampleObject(), error);
    }
    std::vector<std::uint8_t> render, sample, preview;
    if (made) made = pictures.Encode(render, sample, preview, error);
    nlohmann::json event = {{"change", change}};
    if (made) {
      event["render"] = PngDataUrl(render);
      event["sample"] = PngDataUrl(sample);
      event["preview"] = PngDataUrl(preview);
    } else {
      event["error"] = error;
    }
    {
      const std::lock_guard lock(eventMutex);
      picture = event.dump();
      ++picturesMade;
    }
    // A failed picture counts as painted too. Otherwise the wait would end at once and the loop
    // would repeat the failure without pause.
    painted = change;
    changed.notify_all();
  }
}

// The token goes in unescaped, which works because it uses the URL-safe alphabet without padding.
std::string EditorServer::Url() const {
  return "http://127.0.0.1:" + std::to_string(port) + "/?token=" + token;
}

httplib::Server::HandlerResponse EditorServer::Admit(const httplib::Request& request,
                                                     httplib::Response& response) const {
  using Result = httplib::Server::HandlerResponse;
  const std::string at = ":" + std::to_string(port);
  // A browser puts the name from the address into Host, so a page reached under another name that
  // resolves to this machine is turned away here.
  const std::string host = request.get_header_value("Host");
  if (host != "127.0.0.1" + at && host != "localhost" + at) {
    Refuse(response, 403, "this server answers only to 127.0.0.1" + at + " and localhost" + at);
    return Result::Handled;
  }
  // Checked only when present, because browsers leave Origin out of ordinary navigation, such as
  // opening the printed address.
  if (request.has_header("Origin")) {
    const std::string origin = request.get_header_value("Origin");
    if (origin != "http://127.0.0.1" + at && origin != "http://localhost" + at) {
      Refuse(response, 403, "requests from other sites are refused");
      return Result::Handled;
    }
  }
  const bool byCookie =
      SameSecret(CookieValue(request.get_header_value("Cookie"), CookieName()), token);
  // The token in the query counts only for the first page, where Page turns it into the cookie.
  // The other routes need the cookie.
  const bool byQuery = request.method == "GET" && request.path == "/" &&
                       SameSecret(request.get_param_value("token"), token);
  if (!byCookie && !byQuery) {
    Refuse(response, 403, "open the address lumatide-host edit printed, with its token");
    return Result::Handled;
  }
  // Refused on the header alone, before any of the body is read.
  if (request.has_header("Content-Length")) {
    const std::string length = request.get_header_value("Content-Length");
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good length. For "12x" end stops at the x, and the length is refused.
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
    if (length.empty() || *end != '\0' || errno == ERANGE || n > MAX_REQUEST_BODY) {
      Refuse(response, 413,
             "a request body may hold at most " + std::to_string(MAX_REQUEST_BODY / 1024) + " KiB");
      // The unread body would otherwise be taken for the next request on the same connection.
      response.set_header("Connection", "close");
      return Result::Handled;
    }
  }
  return Result::Unhandled;
}

void EditorServer::Page(const httplib::Request& request, httplib::Response& response) const {
  if (request.has_param("token")) {
    // The token moves into the cookie, and out of the address bar and the history.
    response.set_header("Set-Cookie",
                        CookieName() + "=" + token + "; HttpOnly; SameSite=Strict; Path=/");
    // 303 makes the browser fetch "/" with GET; the cookie now gets it past Admit, and it reaches
    // the lines below.
    response.set_redirect("/", 303);
    return;
  }
  response.set_header("Cache-Control", "no-store");
  response.set_content(EDITOR_PAGE, "text/html; charset=utf-8");
}

void EditorServer::Edit(const httplib::Request& request, httplib::Response& response) {
  const nlohmann::json edit = nlohmann::json::parse(request.body, nullptr, false);
  if (edit.is_discarded()) return Refuse(response, 400, "the edit is not valid JSON");
  nlohmann::json reply;
  Change(response, [&] { return session.Apply(edit, reply); });
  if (response.status == 200 && !reply.is_null()) {
    // Only the tab that made the gesture hears of it (which map, or a kept value): the reply
    // goes with its answer alone.
    nlohmann::json state = nlohmann::json::parse(response.body);
    // update replaces keys that both objects have, so a reply key named like a state key wins.
    state.update(reply);
    response.set_content(state.dump(), "application/json");
  }
}

// act returns an empty string on success. Any other text becomes a 400, and neither the count nor
// the streams hear of it.
void EditorServer::Change(httplib::Response& response, const std::function<std::string()>& act) {
  {
    const std::lock_guard lock(sessionMutex);
    const std::string error = act();
    if (!error.empty()) return Refuse(response, 400, error);
    ++changes;
  }
  // Comes after the lock is released, because StateText below takes sessionMutex itself and the
  // woken painter needs it too. Another tab's edit may slip in between; the answer then holds that
  // newer state with its own change number.
  Publish();
  response.status = 200;
  response.set_content(StateText(), "application/json");
}

void EditorServer::Write(const httplib::Request& request, httplib::Response& response,
                         std::string (EditorSession::*write)(const nlohmann::json&, std::string&)) {
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) return Refuse(response, 400, "the request is not valid JSON");
  std::string error, wrote;
  {
    // Keeps edits out while the session writes. The change count stays as it is, so neither a
    // repaint nor a state event follows.
    const std::lock_guard lock(sessionMutex);
    error = (session.*write)(body, wrote);
  }
  if (!error.empty()) return Refuse(response, 400, error);
  response.set_content(nlohmann::json({{"wrote", wrote}}).dump(), "application/json");
}

void EditorServer::Bitmap(const httplib::Request& request, httplib::Response& response) {
  const std::string id = request.get_param_value("id");
  int n = -1;
  // Five digits at most keep stoi within range, and digits alone keep it from throwing. "", "-1"
  // and "+7" leave n at -1.
  if (!id.empty() && id.size() <= 5 && id.find_first_not_of("0123456789") == std::string::npos) {
    n = std::stoi(id);
  }
  std::vector<std::uint8_t> png;
  std::string error;
  bool made = false;
  {
    const std::lock_guard lock(sessionMutex);
    made = n >= 0 && session.BitmapPng(n, png, error);
  }
  // Tested before made, which is false for a malformed id as well and would give a 404 with an
  // empty text.
  if (n < 0) return Refuse(response, 400, "\"id\" must be a bitmap resource number");
  if (!made) return Refuse(response, 404, error);
  response.set_header("Cache-Control", "no-store");
  response.set_content(std::string(png.begin(), png.end()), "image/png");
}

// Takes the state and its change number under one lock, so they match. The caller must not hold
// sessionMutex.
std::string EditorServer::StateText() {
  const std::lock_guard lock(sessionMutex);
  nlohmann::json state = session.State();
  state["change"] = changes;
  return state.dump();
}

void EditorServer::Events(httplib::Response& response) {
  {
    const std::lock_guard lock(eventMutex);
    // Checking and taking a place under one lock keeps two tabs from both getting the last one.
    if (streams >= MAX_EVENT_STREAMS) {
      return Refuse(response, 503,
                    "the editor is open in " + std::to_string(MAX_EVENT_STREAMS) +
                        " tabs already: close one and reload this one");
    }
    ++streams;
  }
  // Counted out once when the stream ends, however it ends.
  auto counted = std::make_shared<bool>(true);
  // The flag is shared through a pointer, so copies of this lambda see the same one, and only the
  // first call lowers streams.
  const auto release = [this, counted](bool) {
    const std::lock_guard lock(eventMutex);
    if (std::exchange(*counted, false)) --streams;
  };
  response.set_header("Cache-Control", "no-store");
  // What this stream has sent: no state and no picture yet, so it starts with the newest.
  struct Sent {
    // The largest value differs from any count published will reach in practice, so the first call
    // sends the state even when nothing has been edited.
    std::uint64_t state = ~std::uint64_t{0};
    std::uint64_t pictures = 0;
  };
  auto sent = std::make_shared<Sent>();
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, sent](std::size_t, httplib::DataSink& sink) {
        // The library calls this again after a true result, so each call waits for news and sends
        // one batch; false ends the stream.
        bool newState = false;
        std::string event;
        {
          std::unique_lock lock(eventMutex);
          while (!stopping && sent->state == published && sent->pictures == picturesMade) {
            // The timeout lets the loop look at the sink; without it a closed tab would keep its
            // thread and its place until the next edit.
            changed.wait_for(lock, STREAM_CHECK);
            if (!sink.is_writable()) return false;
          }
          if (stopping) return false;
          // A burst of edits sends the latest state and picture once, not each one.
          newState = sent->state != published;
          sent->state = published;
          if (sent->pictures != picturesMade) {
            sent->pictures = picturesMade;
            event = "event: picture\ndata: " + picture + "\n\n";
          }
        }
        // Built after eventMutex is released, since StateText takes sessionMutex. The text may
        // already hold a change newer than the count noted above; that change then sends the state
        // once more instead of being missed.
        if (newState) event = "event: state\ndata: " + StateText() + "\n\n" + event;
        return sink.write(event.data(), event.size());
      },
      release);
}

}  // namespace lumatide_host
