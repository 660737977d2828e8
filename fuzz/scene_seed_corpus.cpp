// Writes the scene fuzzers' seed corpus: valid scenes with keys, both kinds of built-in
// sub-maps, a nested texture, a shared sub-map, a chain of sub-maps and diamonds of shared
// ones, one file each, into each folder it is given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standin/maps/checker_map.h"
#include "standin/scene/scene_file.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "tests/support/scene_builder.h"
#include "texture/lumatide.h"

using namespace standin;

namespace {
Lumatide* Plain() {
  return new Lumatide;
}

Lumatide* Keyed() {
  auto* t = new Lumatide;
  t->SetName("Keyed");
  t->SetGBufferId(2);
  t->paramBlock->SetKey(PARAM_UX_PHASE, 0, 0.5f);
  t->paramBlock->SetKey(PARAM_UX_PHASE, 4800, 3.0f);
  t->paramBlock->SetKey(PARAM_HIGH, 1600, Color(0.1f, 0.9f, 0.4f));
  return t;
}

// Builds on Keyed, so this scene has keys at two levels: on the outer texture and on the checker
// in its slot 0. Slot 1 nests three deep, outer texture to inner texture to solid map.
Lumatide* WithMaps() {
  auto* t = Keyed();
  auto* checker = new CheckerMap;
  checker->paramBlock->SetKey(1, 800, Color(0.3f, 0.3f, 0.9f));
  dynamic_cast<StdUVGen*>(checker->coordGen)->SetSettings({0.1f, 0.2f, 4.0f, 2.0f, 0.3f});
  t->SetSubMap(0, checker);
  auto* inner = new Lumatide;
  inner->SetSubMap(1, new SolidMap);
  t->SetSubMap(1, inner);
  return t;
}

// Both slots hold the same pointer, so the graph has one object with two referrers rather than two
// equal objects.
Lumatide* Shared() {
  auto* t = new Lumatide;
  auto* solid = new SolidMap;
  t->SetSubMap(0, solid);
  t->SetSubMap(1, solid);
  return t;
}

Lumatide* Chain() {
  return scene_build::Chain(15);
}
Lumatide* Diamonds() {
  return scene_build::Diamonds(6);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scene_seed_corpus FOLDER...\n");
    return 2;
  }
  struct Seed {
    const char* name;
    Lumatide* (*make)();
  };
  for (const Seed& seed :
       {Seed{"plain", Plain}, Seed{"keyed", Keyed}, Seed{"maps", WithMaps}, Seed{"shared", Shared},
        Seed{"chain", Chain}, Seed{"diamonds", Diamonds}}) {
    // Each scene is built and serialized once, and the same bytes go to every folder. The scene
    // can be deleted before the files are written because only bytes is used from here on.
    Lumatide* scene = seed.make();
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool written = SceneFile::Write(scene, bytes, error);
    scene->DeleteMe();
    for (int i = 1; i < argc; ++i) {
      const std::filesystem::path folder = argv[i];
      // The error code is not examined: if the folder cannot be made, the stream fails to open and
      // the write below reports it.
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      const std::string path = (folder / (std::string("seed_") + seed.name + ".lts")).string();
      std::ofstream out(path, std::ios::binary);
      // The first failure ends the run, leaving files already written in place.
      if (!written || !out.write(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "scene_seed_corpus: %s: %s\n", path.c_str(),
                     written ? "cannot write" : error.c_str());
        return 1;
      }
    }
  }
  return 0;
}
