// The editor's time from an edit to its picture: a typed value posted to the server, until the
// event stream brings the render, the sample sphere and the preview of that change. The
// baseline is the same pictures captured and encoded directly, without the server, the panel
// or the stream.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/editor/editor_pictures.h"
#include "app/editor/editor_server.h"
#include "app/editor/editor_session.h"
#include "app/loading/plugin_texture.h"
#include "bench/ratio_reporter.h"
#include "tests/support/event_stream.h"

using namespace lumatide_host;

namespace {
constexpr int THREADS = 4;  // render threads, as on a small desktop

// The change number of the newest picture event a stream brought.
struct PictureWatch {
  std::mutex mutex;
  std::condition_variable arrived;
  EventStreamSplitter stream;
  long long newest = -1;

  bool Take(const char* data, std::size_t n) {
    const std::lock_guard lock(mutex);
    stream.Feed(data, n, [this](const std::string& event) {
      if (event.rfind("event: picture", 0) != 0) return;
      const std::size_t at = event.find("\"change\":");
      if (at != std::string::npos) newest = std::max(newest, std::stoll(event.substr(at + 9)));
    });
    arrived.notify_all();
    return true;
  }
  bool WaitFor(long long change) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return newest >= change; });
  }
};

void CaptureAndEncode(benchmark::State& state) {
  PluginTexture plugin;
  std::string error;
  if (!plugin.Load(LUMATIDE_PLUGIN_PATH, error)) return state.SkipWithError(error.c_str());
  EditorPictures pictures(THREADS);
  std::vector<std::uint8_t> render, sample, preview;
  for (auto _ : state) {
    // A finished edit discards the display handle, so each picture has a new preview too.
    plugin.Map().ActivateDisplayTexture(0);
    if (!pictures.Capture(plugin.Map(), 0, standin::SampleObject::SPHERE, error) ||
        !pictures.Encode(render, sample, preview, error)) {
      return state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(render.data());
  }
}

void EditToPicture(benchmark::State& state) {
  PluginTexture plugin;
  std::string error;
  if (!plugin.Load(LUMATIDE_PLUGIN_PATH, error)) return state.SkipWithError(error.c_str());
  EditorSession session(plugin, ".");  // the benchmark saves nothing
  if (!session.Open(error)) return state.SkipWithError(error.c_str());
  EditorServer server(session, THREADS);
  if (!server.Bind(0, error)) return state.SkipWithError(error.c_str());
  std::thread serving([&] { server.Serve(); });
  const httplib::Headers cookie{{"Cookie", "lumatide_token=" + server.Token()}};
  PictureWatch watch;
  std::thread listening([&] {
    httplib::Client c("127.0.0.1", server.Port());
    c.set_read_timeout(60);
    c.Get("/api/events", cookie, [&](const char* d, std::size_t n) { return watch.Take(d, n); });
  });
  httplib::Client client("127.0.0.1", server.Port());
  if (!watch.WaitFor(0)) state.SkipWithError("no first picture");
  // The UX Phase spinner of the texture's page, the last page.
  const nlohmann::json first = nlohmann::json::parse(client.Get("/api/state", cookie)->body);
  const int page = static_cast<int>(first["pages"].size()) - 1;
  long long change = 0;
  int i = 0;
  for (auto _ : state) {
    const nlohmann::json edit = {{"page", page},
                                 {"control", 1100},
                                 {"gesture", "text"},
                                 {"text", std::to_string(1 + i++ % 50)}};
    const auto answer = client.Post("/api/edit", cookie, edit.dump(), "application/json");
    if (!answer || answer->status != 200) {
      state.SkipWithError("the edit was refused");
      break;
    }
    change = nlohmann::json::parse(answer->body)["change"].get<long long>();
    if (!watch.WaitFor(change)) {
      state.SkipWithError("no picture of the edit");
      break;
    }
  }
  server.Stop();
  serving.join();
  listening.join();
}

BENCHMARK(CaptureAndEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EditToPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  // The server, the panel and the stream add less than the picture itself costs.
  return RunWithRatios(argc, argv,
                       {{"EditToPicture/real_time", "CaptureAndEncode/real_time", 2.0}});
}
