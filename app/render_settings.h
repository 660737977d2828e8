#pragma once
// The options render and animate share: the picture's size, the threads, and quietness.
#include <string>

#include "app/option_parser.h"

struct RenderSettings {
  static constexpr int MAX_SIDE = 16384;

  int width = 512;
  int height = 512;
  int threads = 1;  // every core, once Register has run
  bool quiet = false;

  void Register(OptionParser& parser);
  static std::string Help();
};
