/*
 * Records failed assertions in one process-wide list, which can be copied out or emptied, and
 * prints each to stderr. A mutex guards the list; printing waits until it is released.
 */
#include "standin/base/assert_report.h"

#include <cstdio>
#include <mutex>

#include "host/values.h"

namespace standin {

namespace {
std::mutex reportsLock;
// Built on first use. Callers hold reportsLock for as long as they use the reference.
std::vector<AssertReport>& Reports() {
  static std::vector<AssertReport> reports;
  return reports;
}
}  // namespace

}  // namespace standin

void assert1(int line, const char* file) {
  const char* name = file ? file : "?";
  {
    std::lock_guard<std::mutex> hold(standin::reportsLock);
    standin::Reports().push_back({line, name});
  }
  std::fprintf(stderr, "assertion failed: %s:%d\n", name, line);
}

namespace standin {

std::vector<AssertReport> AssertReports() {
  std::lock_guard<std::mutex> hold(reportsLock);
  return Reports();
}

void ClearAssertReports() {
  std::lock_guard<std::mutex> hold(reportsLock);
  Reports().clear();
}

}  // namespace standin
