#pragma once
// What the host's assertion routine has reported, for tests and the host application.
#include <string>
#include <vector>

#include "host/host_api.h"

namespace standin {

struct AssertReport {
  int line;
  std::string file;
};

HOST_API std::vector<AssertReport> AssertReports();
HOST_API void ClearAssertReports();

}  // namespace standin
