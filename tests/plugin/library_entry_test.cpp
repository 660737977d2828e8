// lumatide.DLT as the host sees it: loaded by the class registry, its exports, its entry
// function and its class descriptor.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/objects/class_registry.h"
#include "standin/windowing/window_system.h"
#include "support/lumatide_library.h"
#include "support/temp_folder.h"

using namespace standin;

namespace {
// Tests the plug-in library from the outside. The fixture opens it afresh through a class registry
// for each of its tests, which then look up exports with dlsym, create textures through the class
// descriptor and call the entry function again. Two further tests do without the fixture: one
// reads the library's bytes from disk and compares the symbols it defines, the other opens three
// unusable paths and checks the error text.
class LoadedPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = registry.OpenLibrary(LUMATIDE_PLUGIN_PATH, error);
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use lib
    // without checking it again.
    ASSERT_NE(lib, nullptr) << error;
  }
  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = nullptr;
};

TEST_F(LoadedPlugin, ExportsDescribeOneTextureClass) {
  // A fatal assertion inside the helper only returns from the helper; this wrapper ends the test
  // too, before classes[0] is read.
  ASSERT_NO_FATAL_FAILURE(ExpectTheLumatideLibrary(*lib));
  ClassDesc* desc = lib->classes[0];

  auto classDesc = reinterpret_cast<LibClassDescFn>(dlsym(lib->handle, "LibClassDesc"));
  EXPECT_EQ(classDesc(0), desc);
  EXPECT_EQ(classDesc(0), classDesc(0));
  // 1 and -1 are the neighbours of the one valid index, 0, so both ends of the range check are
  // covered.
  EXPECT_EQ(classDesc(1), nullptr);
  EXPECT_EQ(classDesc(-1), nullptr);
}

TEST_F(LoadedPlugin, CreatedTexturesStartWithTheDefaultsWhetherLoadingOrNot) {
  ClassDesc* desc = lib->classes[0];
  for (int loading : {0, 1}) {
    auto* map = dynamic_cast<TextureMap*>(desc->CreateInstance(loading));
    ASSERT_NE(map, nullptr);
    CStr type;
    map->GetTypeName(type);
    EXPECT_EQ(type, "Lumatide");
    EXPECT_EQ(map->ClassID(), desc->ClassIdentity());
    auto* block = dynamic_cast<IParamBlock*>(map->GetReference(1));
    ASSERT_NE(block, nullptr);
    const char* names[6] = {"OFF", "ON", "UX Phase", "UX Iter", "VY Phase", "VY Iter"};
    const float floats[4] = {1.5f, 0.1f, 2.0f, 0.1f};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(block->ParameterName(i), names[i]);
      Interval valid = FOREVER;
      // Indices 2 to 5 are read as floats, so i = 4, "VY Phase", is compared with floats[2] = 2.0;
      // index 0 is read as a Color after the loop.
      if (i >= 2) {
        float f = 0;
        block->GetValue(i, 0, f, valid);
        EXPECT_EQ(f, floats[i - 2]);
      }
    }
    Color high;
    Interval valid = FOREVER;
    block->GetValue(0, 0, high, valid);
    EXPECT_EQ(high, Color(0.8f, 0.2f, 0.7f));
    map->DeleteMe();
  }
}

TEST_F(LoadedPlugin, EntryFunctionInitialisesTheControlsOnceAndKeepsTheHandle) {
  // The registry's process attach initialised the controls of this module.
  const int custom = InitCustomControlsCalls(), common = InitCommonControlsCalls();
  auto entry = reinterpret_cast<DllMainFn>(dlsym(lib->handle, "DllMain"));
  for (DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    EXPECT_EQ(entry(lib->instance, reason, nullptr), TRUE);
  }
  EXPECT_EQ(InitCustomControlsCalls(), custom);
  EXPECT_EQ(InitCommonControlsCalls(), common);
  EXPECT_EQ(LastCustomControlsModule(), lib->instance);
}

// The dynamic symbols the library defines, read from its ELF symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  std::set<std::string> names;
  // A file that cannot be opened reads as empty and gives an empty set, so the caller's comparison
  // fails instead of the header being read past the end.
  if (file.size() < sizeof(Elf64_Ehdr)) return names;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(file.data());
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + eh->e_shoff);
  for (int s = 0; s < eh->e_shnum; ++s) {
    if (sections[s].sh_type != SHT_DYNSYM) continue;
    // For a symbol table section, sh_link is the index of the section that holds its names.
    const char* strings = file.data() + sections[sections[s].sh_link].sh_offset;
    const auto* syms = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[s].sh_offset);
    // Entry 0 of an ELF symbol table is the reserved undefined symbol, so counting starts at 1.
    for (std::size_t i = 1; i < sections[s].sh_size / sizeof(Elf64_Sym); ++i) {
      // SHN_UNDEF marks a symbol imported from elsewhere; st_name is a byte offset into the
      // strings.
      if (syms[i].st_shndx != SHN_UNDEF) names.insert(strings + syms[i].st_name);
    }
  }
  return names;
}

TEST(PluginFile, DefinesExactlyTheFiveEntryPoints) {
  EXPECT_EQ(DefinedDynamicSymbols(LUMATIDE_PLUGIN_PATH),
            (std::set<std::string>{"DllMain", "LibClassDesc", "LibDescription", "LibNumberClasses",
                                   "LibVersion"}));
}

TEST(ClassRegistryErrors, NameTheFileAndWhatIsWrong) {
  TempFolder folder;
  const std::string dir = folder.Path().string();
  const std::string text = dir + "/not_a_library.DLT";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // registry opens the file.
  std::ofstream(text) << "plain text, no library";
  struct Case {
    std::string path, says;
  };
  for (const Case& c : {Case{dir + "/missing.DLT", "No such file or directory"},
                        Case{text, "not a plug-in library"},
                        Case{NO_EXPORTS_FIXTURE, "missing export DllMain, LibDescription"}}) {
    // A new registry for each case, so the check for no libraries concerns this failure alone.
    ClassRegistry registry;
    std::string error;
    EXPECT_EQ(registry.OpenLibrary(c.path, error), nullptr);
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(registry.Libraries().empty());
  }
}
}  // namespace
