// How lumatide-host makes a texture from a plug-in's class when the class makes something else.
#include "app/loading/plugin_texture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

using namespace lumatide_host;

namespace {
// The fixture library's count of its objects still alive; it stays loaded while texture holds it.
int ObjectsAlive() {
  void* handle = dlopen(NOT_A_MAP_FIXTURE, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return -1;
  auto count = reinterpret_cast<int (*)()>(dlsym(handle, "ObjectsAlive"));
  const int alive = count ? count() : -1;
  dlclose(handle);
  return alive;
}

TEST(PluginTextureTest, AClassThatMakesNoTextureMapIsRefusedAndWhatItMadeDeleted) {
  PluginTexture texture;
  std::string error;
  EXPECT_FALSE(texture.Load(NOT_A_MAP_FIXTURE, error));
  EXPECT_NE(error.find("class \"Not A Map\" could not create a texture"), std::string::npos)
      << error;
  EXPECT_EQ(ObjectsAlive(), 0);
  // The built-in kinds are still made; the plug-in's kind is refused the same way.
  TextureMap* checker = texture.CreateMap("checker");
  ASSERT_NE(checker, nullptr);
  checker->DeleteMe();
  EXPECT_EQ(texture.CreateMap("lumatide"), nullptr);
  EXPECT_EQ(ObjectsAlive(), 0);
}
}  // namespace
