#include "app/commands/edit_command.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/editor/editor_server.h"
#include "app/editor/editor_session.h"
#include "app/cli/exit_status.h"
#include "app/options/options.h"
#include "app/loading/plugin_texture.h"

extern char** environ;

namespace lumatide_host {

namespace {
// Opens url in the user's browser; false when no opener could be started.
bool OpenBrowser(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's chatter stays out of the editor's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string opener = "xdg-open";
  char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  // xdg-open hands the address on and returns; a thread reaps it so no zombie stays.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}
}  // namespace

const CommandHelp& EditCommand::Help() const {
  static const CommandHelp HELP{
      "Edit the texture in its own panel, live in a browser.",
      "Edit",
      {{"edit a new texture with the defaults", "edit"},
       {"edit a saved scene on port 8080, opening the address by hand",
        "edit sea.lts --port 8080 --no-browser"},
       {"start from a checker High map and a blue Low color",
        "edit --map high=checker --set low=0.1,0.3,0.9"}},
      "The editor serves the panel that the texture's CreatePanel builds, on 127.0.0.1 only, "
      "and prints its address with a token that only this run knows; the page drives the "
      "panel's own controls, so a drag is one undo entry as in the host. Ctrl-C stops it."};
  return HELP;
}

void EditCommand::Define(CLI::App& app) {
  app.add_option("SCENE", scenePath, "the scene file to open; without it, a new texture")
      ->option_text("[SCENE]");
  texture.Define(app);
  Bind(app, options::PORT, port);
  Bind(app, options::NO_BROWSER, noBrowser);
  Bind(app, options::THREADS, threads);
}

std::string EditCommand::Check() const {
  if (!scenePath.empty() && !texture.ScenePath().empty()) {
    return "SCENE and --scene both name the scene to open: give one";
  }
  return texture.Check();
}

int EditCommand::Run() {
  std::string error;
  if (!scenePath.empty()) texture.UseScene(scenePath);
  // The texture as every picture command makes it: --set, --key and --map apply before the
  // editor opens, and none of them is an undo entry.
  PluginTexture plugin;
  if (const int status = texture.MakeTexture(plugin, error)) return Fail("edit", status, error);
  // Save and Export write into the folder the editor was started in, and only there.
  std::error_code failed;
  const std::filesystem::path here = std::filesystem::current_path(failed);
  if (failed) return Fail("edit", EXIT_RUNTIME, "the current folder: " + failed.message());
  EditorSession session(plugin, here.string());
  if (!session.Open(error)) return Fail("edit", EXIT_RUNTIME, error);

  // Ctrl-C and kill are taken by one thread that stops the server; the server's threads,
  // started later, inherit the blocked signals.
  sigset_t stops, previous;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  sigaddset(&stops, SIGUSR1);  // the server ended by itself
  pthread_sigmask(SIG_BLOCK, &stops, &previous);

  EditorServer server(session, threads);
  if (!server.Bind(port, error)) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return Fail("edit", EXIT_RUNTIME, error);
  }
  std::printf("%s\n", server.Url().c_str());
  std::fflush(stdout);
  if (!noBrowser && !OpenBrowser(server.Url())) {
    std::fprintf(stderr,
                 "lumatide-host edit: no browser could be started; open the address above\n");
  }
  std::thread watcher([&server, &stops] {
    int signal = 0;
    sigwait(&stops, &signal);
    server.Stop();
  });
  const bool served = server.Serve();
  pthread_kill(watcher.native_handle(), SIGUSR1);
  watcher.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!served) return Fail("edit", EXIT_RUNTIME, "the server stopped serving");
  return 0;
}

}  // namespace lumatide_host
