// The temporary files an ending signal removes: as many as there are slots at once, each
// removed; one more is made but left unguarded, and the signal still ends the process.
#include "standin/files/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

using namespace standin;

namespace {
TEST(SignalCleanup, RemovesAsManyTemporariesAsItHasSlotsAndLeavesTheNextUnguarded) {
  TempFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // One process with one thread: what a signal finds is what this made.
    signal(SIGTERM, SIG_DFL);
    SignalCleanup::Install();
    for (int k = 1; k <= SignalCleanup::SLOTS + 1; ++k) {
      std::string pattern = (folder / ("t" + std::to_string(k) + "-XXXXXX")).string();
      int slot = -2;
      const int fd = SignalCleanup::CreateTemporary(pattern, slot);
      const bool guarded = k <= SignalCleanup::SLOTS;
      if (fd < 0 || (slot >= 0) != guarded) _exit(3);
      close(fd);
    }
    raise(SIGTERM);
    _exit(4);  // the signal did not end it
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status)
                                   << " (3: a slot given or withheld wrongly)";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const std::vector<std::string> left = folder.Files();
  ASSERT_EQ(left.size(), 1u) << "files left: " << left.size();
  EXPECT_EQ(left[0].rfind("t" + std::to_string(SignalCleanup::SLOTS + 1) + "-", 0), 0u)
      << left[0];
}
}  // namespace
