#pragma once
// Runs the built lumatide-host in a folder of its own and collects what it printed.
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string path;
};

struct HostRun {
  int status = -1;  // the exit status; -1 if the process did not exit normally
  std::string out, err;
};

// Runs lumatide-host with args in folder, with stdout and stderr captured through files
// outside it.
HostRun RunHost(const std::vector<std::string>& args, const std::string& folder);
