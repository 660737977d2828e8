#pragma once
// The options render and animate share: the picture's size, the threads, and quietness.
#include <CLI/CLI.hpp>

#include <string>

namespace lumatide_host {

class RenderSettings {
 public:
  void Define(CLI::App& app);
  // --size with --width or --height, as a one-line usage error naming which to drop; "" if
  // the sides are given once.
  std::string Check() const;

  int Width() const;
  int Height() const;
  int Threads() const { return threads; }
  bool Quiet() const { return quiet; }
  // False with a one-line error when the picture cannot fit in this machine's memory.
  bool CheckMemory(std::string& error) const;

 private:
  int size = 0, width = 0, height = 0, threads = 0;
  bool quiet = false;
  const CLI::Option* sizeOption = nullptr;
  const CLI::Option* widthOption = nullptr;
  const CLI::Option* heightOption = nullptr;
};

}  // namespace lumatide_host
