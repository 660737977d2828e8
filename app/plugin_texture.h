#pragma once
// A texture of a plug-in library, made as the host makes one: the library loaded through the
// class registry, the texture created by its class descriptor.
#include <string>

#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/class_registry.h"

class PluginTexture {
 public:
  PluginTexture() = default;
  PluginTexture(const PluginTexture&) = delete;
  PluginTexture& operator=(const PluginTexture&) = delete;
  // Deletes the texture as the host does, before the library is unloaded.
  ~PluginTexture();

  // Loads the library at path and creates a texture of its first texture-map class. False,
  // with a one-line error, when the file is missing, is no plug-in, or offers no texture.
  bool Load(const std::string& path, std::string& error);

  TextureMap& Map() { return *map; }
  // The parameter block among the texture's references; none if it holds none.
  IParamBlock* Parameters() { return ParametersOf(*map); }
  static IParamBlock* ParametersOf(ReferenceTarget& object);

 private:
  ClassRegistry registry;
  TextureMap* map = nullptr;
};
