/*
 * Makes a uniquely named folder under GoogleTest's temporary directory, then lists and reads what
 * a test leaves there. The constructor either sets path to a folder that exists or throws. The
 * other methods, and the removal in the destructor, all work from that path.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp here: new names until one is free.
  std::random_device random;
  const std::filesystem::path base(::testing::TempDir());
  std::error_code failed;
  // An existing folder makes create_directory return false with failed still clear, so the loop
  // draws another name; a real error ends it.
  for (int attempt = 0; attempt < 100 && !failed; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "lumatide-%08x", static_cast<unsigned>(random()));
    if (std::filesystem::create_directory(base / name, failed)) {
      path = base / name;
      return;
    }
  }
  throw std::runtime_error("cannot make a folder in " + base.string() + ": " + failed.message());
#else
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / "lumatide-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern is the real path afterwards.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  }
  path = pattern;
#endif
}

TempFolder::~TempFolder() {
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempFolder::Read(std::string_view name) const {
  std::ifstream in(path / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
