/*
 * Holds a plug-in library together with one texture map from it, either newly created or read as
 * the root of a scene file. Load and LoadScene both go through OpenLibrary first, which fills the
 * registry and picks the texture class; CreateMap then makes further maps from the same registry.
 * The static helpers find parameter blocks by walking an object's references.
 */
#include "app/loading/plugin_texture.h"

#include "standin/maps/built_in_class_desc.h"
#include "standin/maps/checker_map.h"
#include "standin/scene/scene_file.h"
#include "standin/maps/solid_map.h"

namespace lumatide_host {

namespace {
// A new instance of DESC as a texture map; none, and nothing left, when it is not one.
TextureMap* NewMap(ClassDesc& desc) {
  ReferenceTarget* object = desc.CreateInstance(0);
  if (auto* created = dynamic_cast<TextureMap*>(object)) return created;
  if (object) object->DeleteMe();
  return nullptr;
}
}  // namespace

// The body runs before the members are destroyed, so the map is deleted while registry still
// exists.
PluginTexture::~PluginTexture() {
  if (map) map->DeleteMe();
}

ClassDesc* PluginTexture::OpenLibrary(const std::string& plugin, std::string& error) {
  library = LoadPlugin(registry, plugin, place, error);
  if (!library) return nullptr;
  // Makes the checker and solid classes available, which CreateMap looks up by class ID.
  standin::RegisterBuiltInClasses(registry);
  // The first texture-map class in the library's order is taken; later ones are not considered.
  const int taken = TextureClassOf(*library);
  if (taken >= 0) return textureClass = library->classes[static_cast<std::size_t>(taken)];
  error = place.path + ": the plug-in offers no texture map";
  return nullptr;
}

int PluginTexture::TextureClassOf(const standin::ClassRegistry::Library& lib) {
  for (std::size_t i = 0; i < lib.classes.size(); ++i) {
    if (lib.classes[i]->SuperClassCode() == TEXMAP_CLASS_CODE) return static_cast<int>(i);
  }
  return -1;
}

bool PluginTexture::Load(const std::string& plugin, std::string& error) {
  ClassDesc* desc = OpenLibrary(plugin, error);
  if (!desc) return false;
  map = NewMap(*desc);
  if (map) return true;
  error = place.path + ": class \"" + desc->DisplayName() + "\" could not create a texture";
  return false;
}

bool PluginTexture::LoadScene(const std::string& plugin, const std::string& scenePath,
                              std::string& error) {
  // The library has to be open before the scene is read, because SceneFile gets its classes from
  // registry.
  if (!OpenLibrary(plugin, error)) return false;
  ReferenceTarget* root = standin::SceneFile::Load(registry, scenePath, error);
  if (!root) return false;
  map = dynamic_cast<TextureMap*>(root);
  if (map) return true;
  // map is null here, so the destructor would not delete this root.
  root->DeleteMe();
  error = scenePath + ": the scene's root is not a texture map";
  return false;
}

// The new map is not stored in this object, so the caller has to delete it. An unknown kind gives
// null.
TextureMap* PluginTexture::CreateMap(const std::string& kind) {
  ClassDesc* desc =
      kind == "checker"    ? registry.Find(TEXMAP_CLASS_CODE, standin::CHECKER_MAP_CLASS_ID)
      : kind == "solid"    ? registry.Find(TEXMAP_CLASS_CODE, standin::SOLID_MAP_CLASS_ID)
      : kind == "lumatide" ? textureClass
                           : nullptr;
  return desc ? NewMap(*desc) : nullptr;
}

// Looks one level down: the first UVGen among the references decides, and the result is null if
// that generator has no block.
IParamBlock* PluginTexture::MappingOf(ReferenceTarget& object) {
  for (int i = 0; i < object.NumRefs(); ++i) {
    if (auto* generator = dynamic_cast<UVGen*>(object.GetReference(i)))
      return ParametersOf(*generator);
  }
  return nullptr;
}

IParamBlock* PluginTexture::ParametersOf(ReferenceTarget& object) {
  for (int i = 0; i < object.NumRefs(); ++i) {
    // dynamic_cast of a null reference gives null, so empty slots are passed over.
    if (auto* block = dynamic_cast<IParamBlock*>(object.GetReference(i))) return block;
  }
  return nullptr;
}

}  // namespace lumatide_host
