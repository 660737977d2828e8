#pragma once
// What every scene fuzzer checks of its input: any bytes given to the scene loader load or
// are refused with an error, never a crash; a refused file leaves no object behind; a loaded
// scene evaluates, is deleted whole, and saves to bytes that load and save back the same.
// A broken rule aborts, which libFuzzer reports with the input.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "host/mtlbase.h"
#include "host/shading_context.h"
#include "plugin/lumatide_class_desc.h"
#include "standin/maps/built_in_class_desc.h"
#include "standin/objects/class_registry.h"
#include "standin/scene/scene_file.h"

using namespace standin;

namespace scene_check {

inline const ClassRegistry& Registry() {
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry;
    RegisterBuiltInClasses(*r);
    r->AddBuiltInClass(&lumatideDesc);
    return r;
  }();
  return *registry;
}

inline void Evaluate(ReferenceTarget* root) {
  auto* map = dynamic_cast<TextureMap*>(root);
  if (!map) return;
  for (TimeTick t : {0, 2400}) {
    Interval valid = FOREVER;
    map->UpdateCache(t, valid);
    ShadingContext sc;
    for (float uv : {-0.75f, 0.0f, 0.4f}) {
      sc.uv = {uv, 1.0f - uv};
      sc.duv = {0.01f, 0.01f};
      map->EvaluateColor(sc);
      map->EvaluateMono(sc);
      map->EvaluateBump(sc);
    }
  }
}

inline void Check(std::span<const std::uint8_t> bytes) {
  const long live = Animatable::LiveCount();
  std::string error;
  ReferenceTarget* root = SceneFile::Read(Registry(), bytes, "input", error);
  if (!root) {
    if (error.empty() || Animatable::LiveCount() != live) std::abort();
    return;
  }
  Evaluate(root);
  std::vector<std::uint8_t> first, second;
  if (!SceneFile::Write(root, first, error)) std::abort();
  root->DeleteMe();
  ReferenceTarget* again = SceneFile::Read(Registry(), first, "saved", error);
  if (!again || !SceneFile::Write(again, second, error) || second != first) std::abort();
  again->DeleteMe();
  if (Animatable::LiveCount() != live) std::abort();
}

}  // namespace scene_check
