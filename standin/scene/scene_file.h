#pragma once
// Scene files: a whole object graph, saved from its root and loaded back through the class
// registry. The layout and the limits are SceneFormat's (scene_format.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/reference.h"
#include "standin/scene/scene_format.h"

namespace standin {

class ClassRegistry;

class HOST_API SceneFile : public SceneFormat {
 public:
  // Every object reachable from root, once, in the order a save numbers them.
  static std::vector<ReferenceTarget*> Objects(ReferenceTarget* root);
  // The bytes of the scene rooted at root. False, with a one-line error, when an object's
  // Save fails.
  static bool Write(ReferenceTarget* root, std::vector<std::uint8_t>& bytes, std::string& error);
  // Writes the scene to a temporary file beside path and renames it into place, so a failed
  // save leaves whatever was at path as it was. Errors name the file.
  static bool Save(ReferenceTarget* root, const std::string& path, std::string& error);

  // The root of the scene in bytes, which the caller owns (DeleteMe releases the whole graph),
  // or none with error "name: byte N: what is wrong". Never throws; running out of memory is
  // an error like any other.
  static ReferenceTarget* Read(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                               const std::string& name, std::string& error);
  // Read of the file at path, a regular file of at most MAX_FILE_SIZE bytes; anything else
  // (a folder, a pipe, a device) is refused at once, without waiting or reading. Errors name
  // the file.
  static ReferenceTarget* Load(const ClassRegistry& registry, const std::string& path,
                               std::string& error);
};

}  // namespace standin
