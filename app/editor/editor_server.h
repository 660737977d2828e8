#pragma once
// The editor's HTTP server on 127.0.0.1: the page, the state of the texture as JSON, the
// user's gestures as JSON requests, and Server-Sent Events carrying every new state to each
// open tab. Each change is followed by a render, the sample object and a preview of the
// texture, made on a thread
// of their own: a burst of changes that outruns it gets a picture of its latest state only.
//
// Every request needs the session's token: as ?token= on the first load, which sets an
// HttpOnly, SameSite=Strict cookie named for the port, since a browser shares cookies across
// ports and a second editor's would replace the first's; and the cookie after that. The Host header must name this
// server by 127.0.0.1 or localhost and its port, and an Origin, if sent, must be this server;
// so other sites and rebound names get nothing. Bodies beyond MAX_REQUEST_BODY are refused
// before they are read. A request reaches a thread only once it has arrived whole, so slow
// clients hold none (see GatedServer).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/editor/editor_pictures.h"
#include "app/editor/gated_server.h"
#include "app/editor/editor_session.h"

namespace lumatide_host {

constexpr std::size_t MAX_REQUEST_BODY = 64 * 1024;
constexpr int TOKEN_BYTES = 32;  // from the system's random source
// Event streams open at once (a tab holds one); more are refused, so that the server's threads,
// of which each stream holds one, still answer requests.
constexpr int MAX_EVENT_STREAMS = 16;
constexpr int REQUEST_THREADS = 8;  // beside those of the streams

class EditorServer {
 public:
  // threads: how many threads share each render's rows.
  EditorServer(EditorSession& session, int threads);
  EditorServer(const EditorServer&) = delete;
  EditorServer& operator=(const EditorServer&) = delete;
  ~EditorServer();

  // Makes the token and binds 127.0.0.1:port (0: a free port). False with a one-line error.
  bool Bind(int port, std::string& error);
  // Serves, and makes the pictures, until Stop; false when the server could not serve.
  bool Serve();
  // From any thread: ends Serve and every event stream.
  void Stop();

  int Port() const { return port; }
  const std::string& Token() const { return token; }
  std::string CookieName() const { return "lumatide_token_" + std::to_string(port); }
  // What the user opens: http://127.0.0.1:PORT/?token=TOKEN
  std::string Url() const;

 private:
  httplib::Server::HandlerResponse Admit(const httplib::Request& request,
                                         httplib::Response& response) const;
  void Page(const httplib::Request& request, httplib::Response& response) const;
  void Edit(const httplib::Request& request, httplib::Response& response);
  // Runs act on the session: its error refused with 400 and nothing changed, or the new
  // state answered and sent to every stream.
  void Change(httplib::Response& response, const std::function<std::string()>& act);
  void Bitmap(const httplib::Request& request, httplib::Response& response);
  // Save or Export: a file written, which changes nothing the tabs show.
  void Write(const httplib::Request& request, httplib::Response& response,
             std::string (EditorSession::*write)(const nlohmann::json&, std::string&));
  void Events(httplib::Response& response);
  // The session's state, with the number of the change that made it.
  std::string StateText();
  // Tells the streams and the painter that the state changed.
  void Publish();
  // Pictures of the latest state whenever the state is newer than the last picture.
  void Paint();

  EditorSession& session;
  GatedServer server;
  int port = 0;
  std::string token;

  std::mutex sessionMutex;  // the session, its window system and the change count
  std::uint64_t changes = 0;

  EditorPictures pictures;  // used by the painter alone
  std::thread painter;

  std::mutex eventMutex;  // the stream's and the painter's wake-ups, and the last picture
  std::condition_variable changed;
  std::uint64_t published = 0;
  std::uint64_t picturesMade = 0;
  int streams = 0;      // event streams open
  std::string picture;  // the event data of the newest picture
  bool stopping = false;
};

}  // namespace lumatide_host
