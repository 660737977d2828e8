/*
 * Creates a texture from the first texture-map class a library offers and holds it until
 * destruction.
 */
#include "app/plugin_texture.h"

PluginTexture::~PluginTexture() {
  // The destructor's body runs before the registry member is destroyed, so the texture goes first.
  if (map) map->DeleteMe();
}

bool PluginTexture::Load(const std::string& path, std::string& error) {
  const ClassRegistry::Library* lib = registry.LoadLibrary(path, error);
  if (!lib) return false;
  for (ClassDesc* desc : lib->classes) {
    if (desc->SuperClassCode() != TEXMAP_CLASS_CODE) continue;
    ReferenceTarget* object = desc->CreateInstance(0);
    map = dynamic_cast<TextureMap*>(object);
    if (map) return true;
    // An object that is no TextureMap leaves map null, so the destructor would never delete it.
    if (object) object->DeleteMe();
    error = path + ": class \"" + desc->DisplayName() + "\" could not create a texture";
    return false;
  }
  error = path + ": the plug-in offers no texture map";
  return false;
}

IParamBlock* PluginTexture::ParametersOf(ReferenceTarget& object) {
  for (int i = 0; i < object.NumRefs(); ++i) {
    if (auto* block = dynamic_cast<IParamBlock*>(object.GetReference(i))) return block;
  }
  return nullptr;
}
