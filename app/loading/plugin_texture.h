#pragma once
// A texture of a plug-in library, made as the host makes one: the library loaded through the
// class registry, the texture created by its class descriptor.
#include <string>

#include "app/loading/plugin_location.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "host/uvgen.h"
#include "standin/objects/class_registry.h"

namespace lumatide_host {

class PluginTexture {
 public:
  PluginTexture() = default;
  PluginTexture(const PluginTexture&) = delete;
  PluginTexture& operator=(const PluginTexture&) = delete;
  // Deletes the texture as the host does, before the library is unloaded.
  ~PluginTexture();

  // Loads the library (plugin: the --plugin value, or "" to find it as LoadPlugin does) and
  // creates a texture of its first texture-map class. False, with a one-line error, when the
  // file is missing, is no plug-in, or offers no texture.
  bool Load(const std::string& plugin, std::string& error);
  // Loads the library, then the scene file whose root becomes the texture. False, with a
  // one-line error naming the file, when either cannot be loaded or the root is no texture map.
  bool LoadScene(const std::string& plugin, const std::string& scenePath, std::string& error);
  // A new texture map by its kind: "checker" and "solid" are the host's own, "lumatide" the
  // plug-in's texture class; none for another kind. Call after Load or LoadScene.
  TextureMap* CreateMap(const std::string& kind);

  TextureMap& Map() { return *map; }
  // The parameter block among the texture's references; none if it holds none.
  IParamBlock* Parameters() { return ParametersOf(*map); }
  static IParamBlock* ParametersOf(ReferenceTarget& object);
  // The parameter block of the coordinate generator among object's references (offset,
  // tiling, angle); none if it has none.
  static IParamBlock* MappingOf(ReferenceTarget& object);
  // The class a texture is made of: the library's first texture-map class, by its index in the
  // library; -1 when it has none.
  static int TextureClassOf(const standin::ClassRegistry::Library& lib);
  // The loaded library, and the registry that knows its classes and the host's own.
  const standin::ClassRegistry::Library& Library() const { return *library; }
  const standin::ClassRegistry& Registry() const { return registry; }
  // Where the library was found.
  const PluginPlace& Place() const { return place; }

 private:
  // The library's first texture-map class, after loading it into a registry that also
  // knows the host's own classes.
  ClassDesc* OpenLibrary(const std::string& plugin, std::string& error);

  standin::ClassRegistry registry;
  PluginPlace place;
  const standin::ClassRegistry::Library* library = nullptr;
  ClassDesc* textureClass = nullptr;
  TextureMap* map = nullptr;
};

}  // namespace lumatide_host
