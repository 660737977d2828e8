#pragma once
// Files to remove when a signal ends the process: the temporary files of writes in progress.
// A handler that removes them and then lets the signal end the process as it would have, so
// the exit status stays the usual 128 + n and no half-written file outlives the run. SIGKILL
// cannot be caught: a killed run may leave its temporary files behind.
#include <signal.h>

#include <string>

#include "host/host_api.h"
#include "standin/files/signal_cleanup_slots.h"

namespace standin {

class HOST_API SignalCleanup {
 public:
  // From now on every signal whose default action ends the process, but for those of a
  // fault in the process itself, removes the remembered files and then ends the process. A signal that was ignored when this runs stays ignored, as nohup
  // and shells that start background jobs expect.
  static void Install();
  // Creates a new file from pattern, whose last six characters are XXXXXX (mkstemp), and
  // remembers it for removal on a signal, with the signals held off in between so no signal
  // can leave it behind unremembered. Gives the open descriptor, pattern then naming the file,
  // and slot for Forget (-1 when every slot is taken: the file then stays unguarded); -1 with
  // errno on failure. Safe from any thread.
  static int CreateTemporary(std::string& pattern, int& slot);
#ifndef _WIN32
  // As CreateTemporary, the file created in the open folder (openat, never through a link):
  // pattern is a name there, and folderName, the folder as named, makes the path the signal's
  // cleanup removes.
  static int CreateTemporaryIn(int folder, const std::string& folderName, std::string& pattern,
                               int& slot);
#endif
  // Call once the file has gone or been renamed into place.
  static void Forget(int slot) { ForgetCleanupSlot(slot); }

  static constexpr int SLOTS = CLEANUP_SLOTS;
};

// While one lives, the calling thread takes no signal, and every thread it starts inherits
// that: worker threads started under one leave the ending signals to the thread that creates
// the temporary files, so the cleanup never runs beside the creation of one it cannot know of.
// On Windows it does nothing: the runtime handles Ctrl+C and Ctrl+Break on a thread of its own.
class HOST_API SignalsHeldOff {
 public:
  SignalsHeldOff();
  SignalsHeldOff(const SignalsHeldOff&) = delete;
  SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;
  ~SignalsHeldOff();

 private:
#ifndef _WIN32
  sigset_t before;
#endif
};

}  // namespace standin
