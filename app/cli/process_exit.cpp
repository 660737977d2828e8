#include "app/cli/process_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "app/cli/exit_status.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
int Guarded(const std::function<int()>& command, std::FILE* err) {
  try {
    return command();
  } catch (const std::bad_alloc&) {
    std::fputs("lumatide-host: out of memory\n", err);
  } catch (const std::exception& e) {
    std::fprintf(err, "lumatide-host: %s\n", standin::Printable(e.what()).c_str());
  } catch (...) {
    std::fputs("lumatide-host: an unexpected failure\n", err);
  }
  return EXIT_RUNTIME;
}
}  // namespace

int RunToExit(const std::function<int()>& command, std::FILE* out, std::FILE* err) {
  int status = Guarded(command, err);
  // Closing out flushes what is buffered and reports what the close itself finds.
  const bool lost = std::ferror(out) != 0;
  errno = 0;
  if (std::fclose(out) != 0 || lost) {
    const int reason = errno;
    std::fprintf(err, "lumatide-host: standard output: %s\n",
                 reason ? std::strerror(reason) : "not all of it could be written");
    if (status == 0) status = EXIT_RUNTIME;
  }
  if ((std::fflush(err) != 0 || std::ferror(err)) && status == 0) status = EXIT_RUNTIME;
  return status;
}

}  // namespace lumatide_host
