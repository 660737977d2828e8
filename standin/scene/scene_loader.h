#pragma once
// One load of a scene file's bytes (the layout is in scene_file.h), with everything it has
// created so far: on failure it deletes all of it.
//
// The file is read twice. The first reading takes only its structure, classes and indexes,
// and the graph is checked on them, each check one pass: every index in range, every object
// reachable, no cycle, nesting and evaluation within SceneFormat's limits. So a hostile file is
// refused before any object exists, and what passes holds a bounded number of maps. The
// second reading makes and loads the objects; their references then go in parents first, so
// the framework's own cycle check on each meets only what construction put below the target,
// and the whole load stays linear in the file's size.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/reference.h"
#include "standin/files/chunk_reader.h"

class ClassDesc;

namespace standin {

class ClassRegistry;

// "object 3 (Lumatide)": how messages name an object of a scene.
std::string DescribeSceneObject(std::size_t index, Animatable* object);

class SceneLoader {
 public:
  SceneLoader(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
              const std::string& name);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;
  ~SceneLoader();

  // The root, which the caller then owns, or none with error "name: byte N: what".
  ReferenceTarget* Run(std::string& error);

  // Whether bytes begin with the header of a scene file of this version; otherwise the
  // offset and what is wrong.
  static bool CheckHeader(std::span<const std::uint8_t> bytes, std::size_t& offset,
                          std::string& what);

 private:
  struct Entry {
    ClassDesc* desc = nullptr;  // of the class the file names, once read
    ReferenceTarget* object = nullptr;
    std::size_t offset = 0;  // of its OBJECT chunk
    std::vector<std::int32_t> refs;
    std::vector<std::size_t> refOffsets;
  };

  // "object 3 (Checker)", by the class the file names.
  std::string Describe(std::size_t index) const;
  bool Fail(std::size_t offset, const std::string& what);
  // A fault the reader found comes first: it is where the file went wrong.
  bool FailReading(std::size_t offset, const std::string& what);
  bool ReadObjects();
  bool ReadObject();
  bool ReadClass(Entry& entry);
  bool ReadData(Entry& entry);
  bool ReadRefs(Entry& entry);
  bool CheckReachable();
  bool SortParentsFirst();
  bool CheckNesting();
  bool CreateObjects();
  bool InstallReferences();
  void DeleteCreated();

  const ClassRegistry& registry;
  std::span<const std::uint8_t> bytes;
  const std::string& name;
  ChunkReader reader;
  std::vector<Entry> entries;
  std::vector<std::size_t> parentsFirst;  // entry indexes, each before everything it refers to
  std::string message;
  bool creating = false;    // the second reading, which makes the objects
  std::size_t made = 0;     // objects read so far in the second reading
  std::size_t current = 0;  // the object being read
  bool done = false;
};

}  // namespace standin
