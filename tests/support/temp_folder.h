#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
 public:
  TempFolder();  // throws std::runtime_error, failing the test, if the folder cannot be made
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(std::string_view name) const { return path / name; }
  // The names in the folder, sorted.
  std::vector<std::string> Files() const;
  // What the named file holds, byte for byte; empty if it cannot be read.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path;
};
