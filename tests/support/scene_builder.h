#pragma once
// Scene files put together object by object, for tests, fuzzers and benchmarks that need
// files no save would write: parts out of order or missing, any index in any slot, objects
// in any order. And deep scenes made in code.
#include <cstdint>
#include <iterator>
#include <vector>

#include "host/reference.h"
#include "standin/files/chunk_writer.h"
#include "standin/objects/param_block.h"
#include "standin/scene/scene_file.h"
#include "standin/maps/std_uvgen.h"
#include "texture/lumatide.h"
#include "texture/lumatide_identity.h"

using namespace standin;

namespace scene_build {

using Bytes = std::vector<std::uint8_t>;

// One object of a file: its class, the bytes of its DATA chunk, an index (or -1) per slot.
struct ObjectSpec {
  SClass_ID superClass;
  Class_ID id;
  Bytes data;
  std::vector<std::int32_t> refs;
  bool dataFirst = false;  // DATA before CLASS
  bool withRefs = true;
};

// A file and where each of its parts landed.
struct Built {
  Bytes bytes;
  std::vector<std::size_t> objectAt, classAt, dataAt, refsAt;
  std::vector<std::vector<std::size_t>> refAt;
};

inline Built Build(const std::vector<ObjectSpec>& objects, int lists = 1) {
  Built b;
  ChunkWriter w;
  auto at = [&] { return SceneFile::HEADER_SIZE + w.Bytes().size(); };
  for (int list = 0; list < lists; ++list) {
    w.BeginChunk(SceneFile::OBJECTS_CHUNK);
    for (const ObjectSpec& o : objects) {
      b.objectAt.push_back(at());
      w.BeginChunk(SceneFile::OBJECT_CHUNK);
      auto writeClass = [&] {
        b.classAt.push_back(at());
        w.BeginChunk(SceneFile::CLASS_CHUNK);
        WriteU32(&w, o.superClass);
        WriteU32(&w, o.id.PartA());
        WriteU32(&w, o.id.PartB());
        w.EndChunk();
      };
      auto writeData = [&] {
        b.dataAt.push_back(at());
        w.BeginChunk(SceneFile::DATA_CHUNK);
        WriteBytes(&w, o.data.data(), o.data.size());
        w.EndChunk();
      };
      if (o.dataFirst) {
        writeData();
        writeClass();
      } else {
        writeClass();
        writeData();
      }
      b.refsAt.push_back(at());
      b.refAt.emplace_back();
      if (o.withRefs) {
        w.BeginChunk(SceneFile::REFS_CHUNK);
        WriteU32(&w, static_cast<std::uint32_t>(o.refs.size()));
        for (std::int32_t r : o.refs) {
          b.refAt.back().push_back(at());
          WriteI32(&w, r);
        }
        w.EndChunk();
      }
      w.EndChunk();
    }
    w.EndChunk();
  }
  b.bytes.assign(std::begin(SceneFile::MAGIC), std::end(SceneFile::MAGIC));
  for (int i = 0; i < 4; ++i)
    b.bytes.push_back(static_cast<std::uint8_t>(SceneFile::VERSION >> (8 * i)));
  b.bytes.insert(b.bytes.end(), w.Bytes().begin(), w.Bytes().end());
  return b;
}

// What object's own Save writes, for its DATA chunk.
inline Bytes DataOf(ReferenceTarget* object) {
  ChunkWriter w;
  object->Save(&w);
  return w.Bytes();
}

// A texture whose saved form does not depend on how many were made before it.
inline Lumatide* Link() {
  auto* link = new Lumatide;
  link->SetName("Link");
  return link;
}

// A chain of count textures, each the High map of the one before. Built from the root down,
// so that no step hands the framework's cycle check a deep graph to walk.
inline Lumatide* Chain(std::size_t count) {
  Lumatide* root = Link();
  Lumatide* last = root;
  for (std::size_t i = 1; i < count; ++i) {
    Lumatide* next = Link();
    last->SetSubMap(0, next);
    last = next;
  }
  return root;
}

// levels textures, each holding the next as both its High and its Low map: one sample of
// the root evaluates 2^levels - 1 maps.
inline Lumatide* Diamonds(int levels) {
  auto* root = new Lumatide;
  Lumatide* last = root;
  for (int i = 1; i < levels; ++i) {
    auto* next = new Lumatide;
    last->SetSubMap(0, next);
    last->SetSubMap(1, next);
    last = next;
  }
  return root;
}

// The file of Chain(count), written root first or leaves first: the root is object 0 either
// way, but leaves first the map it holds is the last object in the file, whose own map comes
// before it, and so on. Made without the objects, so that any length is cheap.
inline Bytes ChainFile(std::size_t count, bool leavesFirst) {
  Lumatide* sample = Link();
  const Bytes texture = DataOf(sample), coordinates = DataOf(sample->coordGen),
              parameters = DataOf(sample->paramBlock);
  sample->DeleteMe();
  auto mapAt = [&](std::size_t k) {
    return static_cast<std::int32_t>(leavesFirst && k ? count - k : k);
  };
  std::vector<ObjectSpec> specs(3 * count);
  for (std::size_t k = 0; k < count; ++k) {
    const auto own = static_cast<std::int32_t>(count + 2 * k);
    specs[mapAt(k)] = {TEXMAP_CLASS_CODE,
                       LUMATIDE_CLASS_ID,
                       texture,
                       {own, own + 1, k + 1 < count ? mapAt(k + 1) : -1, -1}};
    specs[own] = {UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, coordinates, {}};
    specs[own + 1] = {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, parameters, {}};
  }
  return Build(specs).bytes;
}

}  // namespace scene_build
