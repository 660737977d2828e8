/*
 * Turns the plug-in library, its classes and a list of objects into JSON, and that JSON into text.
 * ObjectsJson does most of the work: a first pass numbers the objects and notes which object holds
 * which parameter block, and a second writes each object with links given as those numbers.
 * Parameter values come from ReadParameters, and defaults from a throwaway object of the owner's
 * class. Keys keep the order in which they are added, because the JSON type is the ordered one.
 */
#include "app/loading/object_json.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "app/loading/parameter_values.h"
#include "app/loading/plugin_texture.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/maps/std_uvgen.h"

namespace lumatide_host {

using json = nlohmann::ordered_json;

namespace {
// digits is a minimum width, padded with zeros: Hex(0x2A, 8) gives "0x0000002A", Hex(0x2A, 1)
// gives "0x2A". Eight digits, the prefix and the terminator take 11 of the 16 characters.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// A 32-bit float as the number its shortest text says, so 0.8 is not 0.800000011920929.
double Number(float f) {
  const std::string text = NumberText(f);
  // Starting from the widened float leaves a usable value should the text not parse.
  double d = f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

json ValueJson(const ParameterValue& v) {
  if (!v.color) return Number(v.v[0]);
  const std::string hex = HexOf(v);
  // A color with a channel outside [0, 1] has no hex form, so "hex" is null while "rgb" still
  // holds the exact channels.
  return {{"rgb", {Number(v.v[0]), Number(v.v[1]), Number(v.v[2])}},
          {"hex", hex.empty() ? json(nullptr) : json(hex)}};
}

json ParameterJson(const ParameterRecord& r, const ParameterRecord* fresh) {
  // Every finite 32-bit float as --set takes it; a color's channels from 0 to 1.
  constexpr float LIMIT = std::numeric_limits<float>::max();
  const bool color = r.value.color;
  // Made an array explicitly, so a parameter without keys gives [] and not null.
  json keys = json::array();
  for (const ParameterRecord::Key& k : r.keys) {
    keys.push_back({{"ticks", k.time}, {"frame", FrameOf(k.time)}, {"value", ValueJson(k.value)}});
  }
  // Without a matching fresh record the default is null, which tells an unknown default from one
  // of 0.
  return {{"index", r.index},
          {"name", r.name},
          {"label", r.label},
          {"type", color ? "color" : "float"},
          {"dimension", r.dimension},
          {"range", {{"min", color ? 0.0 : Number(-LIMIT)}, {"max", color ? 1.0 : Number(LIMIT)}}},
          {"default", fresh ? ValueJson(fresh->value) : json(nullptr)},
          {"value", ValueJson(r.value)},
          {"keys", keys}};
}

std::string TypeOf(Animatable& object) {
  CStr type;
  object.GetTypeName(type);
  return type.str();
}

// The parameters of a new object of owner's class, or none when the registry cannot make one.
std::vector<ParameterRecord> DefaultsOf(ReferenceTarget& owner,
                                        const standin::ClassRegistry& registry) {
  ClassDesc* desc = registry.Find(owner.SuperClassCode(), owner.ClassID());
  ReferenceTarget* fresh = desc ? desc->CreateInstance(0) : nullptr;
  if (!fresh) return {};
  std::vector<ParameterRecord> records;
  // The records are copies of the block's names and values, so they outlive the object deleted on
  // the next line.
  if (IParamBlock* block = PluginTexture::ParametersOf(*fresh)) records = ReadParameters(*block);
  fresh->DeleteMe();
  return records;
}

json ParametersJson(IParamBlock& block, const std::vector<ParameterRecord>& defaults) {
  json list = json::array();
  for (const ParameterRecord& r : ReadParameters(block)) {
    // Defaults are matched by index, and only when both sides are colors or both are numbers. With
    // 3 defaults, a parameter at index 5 gets none.
    const bool known = r.index < static_cast<int>(defaults.size()) &&
                       defaults[r.index].value.color == r.value.color;
    list.push_back(ParameterJson(r, known ? &defaults[r.index] : nullptr));
  }
  return list;
}
}  // namespace

json ProgramJson() {
  return {{"name", "lumatide-host"}, {"version", LUMATIDE_VERSION}};
}

json LibraryJson(const standin::ClassRegistry::Library& lib, const PluginPlace& place) {
  return {{"path", lib.path},
          {"found_by", place.foundBy},
          {"description", lib.description},
          {"version", lib.version},
          {"exports", {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion"}}};
}

json ClassJson(ClassDesc& desc) {
  const Class_ID id = desc.ClassIdentity();
  return {{"name", desc.DisplayName()},
          {"class_id", {Hex(id.PartA(), 8), Hex(id.PartB(), 8)}},
          {"super_class", Hex(desc.SuperClassCode(), 1)},
          {"category", desc.CategoryName()}};
}

json ObjectsJson(const std::vector<ReferenceTarget*>& objects,
                 const standin::ClassRegistry& registry) {
  // Both maps are filled before anything is written, since an object may refer to one that comes
  // later in the list.
  std::unordered_map<ReferenceTarget*, std::size_t> numbers;
  std::unordered_map<IParamBlock*, ReferenceTarget*> owners;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    numbers[objects[i]] = i;
    // emplace keeps the first owner when several objects refer to the same block.
    if (IParamBlock* block = PluginTexture::ParametersOf(*objects[i])) owners.emplace(block, objects[i]);
  }
  json list = json::array();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    ReferenceTarget& object = *objects[i];
    const Class_ID id = object.ClassID();
    json o = {{"index", i},
              {"type", TypeOf(object)},
              {"class_id", {Hex(id.PartA(), 8), Hex(id.PartB(), 8)}},
              {"super_class", Hex(object.SuperClassCode(), 1)}};
    if (auto* base = dynamic_cast<MtlBase*>(&object)) {
      o["name"] = base->GetName().str();
      o["g_buffer_id"] = base->GetGBufferId();
    }
    json refs = json::array();
    for (int r = 0; r < object.NumRefs(); ++r) {
      // An empty slot is listed with a null object, so slot numbers stay those of the object
      // itself. A target that is set must be in objects: at() throws for one that is not.
      ReferenceTarget* target = object.GetReference(r);
      refs.push_back({{"slot", r},
                      {"name", object.SubAnimName(r).str()},
                      {"object", target ? json(numbers.at(target)) : json(nullptr)}});
    }
    o["references"] = refs;
    // The same cast as above, repeated so that "sub_maps" comes after "references" in the output.
    if (auto* base = dynamic_cast<MtlBase*>(&object)) {
      json maps = json::array();
      for (int s = 0; s < base->SubMapCount(); ++s) {
        TextureMap* map = base->GetSubMap(s);
        maps.push_back({{"slot", s},
                        {"name", base->GetSubTexmapSlotName(s).str()},
                        {"object", map ? json(numbers.at(map)) : json(nullptr)},
                        {"map", map ? json(map->GetFullName().str()) : json(nullptr)}});
      }
      o["sub_maps"] = maps;
    }
    if (auto* block = dynamic_cast<IParamBlock*>(&object)) {
      // A block that no listed object refers to has no class to take defaults from; its parameters
      // are still listed, each with a null default.
      const auto owner = owners.find(block);
      o["parameters"] = ParametersJson(
          *block, owner == owners.end() ? std::vector<ParameterRecord>{} : DefaultsOf(*owner->second, registry));
    }
    if (auto* generator = dynamic_cast<standin::StdUVGen*>(&object)) {
      // Read at time 0, like the parameters' values; the angle goes through its dimension's
      // Convert, as ValueAt does for a block's angles.
      const standin::StdUVGen::Settings s = generator->SettingsAt(0);
      o["mapping"] = {{"offset", {Number(s.uOffset), Number(s.vOffset)}},
                      {"tiling", {Number(s.uTiling), Number(s.vTiling)}},
                      {"angle", Number(stdAngleDim->Convert(s.angle))}};
    }
    list.push_back(o);
  }
  return list;
}

// Indents by two spaces and leaves valid non-ASCII characters unescaped. Without the replace
// handler, dump would throw on a badly encoded name.
std::string JsonText(const json& json) {
  // Names read from a scene file need not be UTF-8: bytes that are not become U+FFFD.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace lumatide_host
