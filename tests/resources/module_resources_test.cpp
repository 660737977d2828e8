// Resource lookup through a module's handle: in lumatide.DLT, in a program that links the
// plug-in's code, and its misses; a module whose file changed on disk after loading.
#include "standin/windowing/module_resources.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/auxv.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "support/case_name.h"
#include "support/little_endian.h"
#include "support/temp_folder.h"
#include "tests/resources/plugin_module.h"

using namespace standin;

namespace resource_test {
namespace {

// Tests the first and the last byte only. The span must not be empty, because size() - 1 would
// wrap around; the callers assert that before they call.
bool Inside(HINSTANCE module, std::span<const std::uint8_t> bytes) {
  return ModuleOfAddress(bytes.data()) == module &&
         ModuleOfAddress(bytes.data() + bytes.size() - 1) == module;
}

// Checks the handle two ways, from the link map and from the address of an exported function, then
// finds both resources through it.
TEST(ModuleResources, FoundInThePluginThroughTheHandleTheRegistryDerives) {
  PluginModule plugin(LUMATIDE_PLUGIN_PATH);
  ASSERT_NE(plugin.instance, nullptr) << plugin.error;
  // The handle of the module that holds the plug-in's code is the one the registry passes.
  EXPECT_EQ(ModuleOfAddress(plugin.Symbol("LibVersion")), plugin.instance);

  const auto dialog = FindModuleResource(plugin.instance, RT_DIALOG, 1038, 1033);
  const auto bitmap = FindModuleResource(plugin.instance, RT_BITMAP, 110, 1033);
  ASSERT_FALSE(dialog.empty());
  ASSERT_FALSE(bitmap.empty());
  EXPECT_TRUE(Inside(plugin.instance, dialog));
  EXPECT_TRUE(Inside(plugin.instance, bitmap));
  // The language the host asks for by default is the resources' own.
  EXPECT_EQ(FindModuleResource(plugin.instance, RT_DIALOG, 1038).data(), dialog.data());
}

// Here the resources come from the running program's own image, with no separate library opened.
TEST(ModuleResources, FoundInAProgramThatLinksThePluginCode) {
  static const int inThisProgram = 0;
  const HINSTANCE self = ModuleOfAddress(&inThisProgram);
  const auto dialog = FindModuleResource(self, RT_DIALOG, 1038, 1033);
  const auto bitmap = FindModuleResource(self, RT_BITMAP, 110, 1033);
  ASSERT_FALSE(dialog.empty());
  ASSERT_FALSE(bitmap.empty());
  EXPECT_TRUE(Inside(self, dialog));
  EXPECT_TRUE(Inside(self, bitmap));
}

TEST(ModuleResources, AnAddressInNoModuleHasNoHandle) {
  // Heap memory lies outside every loaded image, so this is a valid address with no module to
  // name.
  const auto block = std::make_unique<int>(0);
  EXPECT_EQ(ModuleOfAddress(block.get()), nullptr);
}

// Names the kind of handle a row wants. The handle itself is worked out in the test body, since it
// exists only once the process is running and the plug-in is loaded.
enum class Module { PLUGIN, HEAP_BLOCK, HOST_LIBRARY, KERNEL_PAGE };

struct Miss {
  const char* name;
  Module module;
  std::uint16_t type, id, language;
};

// Found by GoogleTest through argument-dependent lookup. It prints the row's name where a failure
// would otherwise show the struct's raw bytes.
void PrintTo(const Miss& miss, std::ostream* out) {
  *out << miss.name;
}

class ModuleResourceMiss : public ::testing::TestWithParam<Miss> {};

TEST_P(ModuleResourceMiss, GivesAnEmptySpan) {
  const Miss& miss = GetParam();
  PluginModule plugin(LUMATIDE_PLUGIN_PATH);
  ASSERT_NE(plugin.instance, nullptr) << plugin.error;
  const auto block = std::make_unique<int>(0);
  HINSTANCE module = nullptr;
  switch (miss.module) {
    case Module::PLUGIN:
      module = plugin.instance;
      break;
    case Module::HEAP_BLOCK:
      // A handle that is not null and points to readable memory, yet is no module's load address.
      module = reinterpret_cast<HINSTANCE>(block.get());
      break;
    case Module::HOST_LIBRARY:
      // The address of the lookup function leads to the module that holds its code. It has to
      // differ from the plug-in, or the row would find the dialog after all.
      module = ModuleOfAddress(reinterpret_cast<const void*>(&FindModuleResource));
      ASSERT_NE(module, nullptr);
      ASSERT_NE(module, plugin.instance);
      break;
    case Module::KERNEL_PAGE: {
      // The kernel's shared page is a module with no file behind it.
      const auto page = reinterpret_cast<const void*>(getauxval(AT_SYSINFO_EHDR));
      // getauxval gives 0 when the entry is absent, which the cast turns into a null pointer. The
      // case is then skipped and does not fail.
      if (!page) GTEST_SKIP() << "this process has no kernel-provided shared object";
      module = ModuleOfAddress(page);
      ASSERT_NE(module, nullptr);
      break;
    }
  }
  EXPECT_TRUE(FindModuleResource(module, miss.type, miss.id, miss.language).empty());
}

// The first four rows ask the right module for a wrong key: an id under the other type, an unused
// id, another language. The last three ask for dialog 1038 in 1033, which the plug-in does have,
// so the module alone accounts for the miss.
INSTANTIATE_TEST_SUITE_P(
    Lookups, ModuleResourceMiss,
    ::testing::Values(Miss{"DialogIdAsBitmap", Module::PLUGIN, RT_BITMAP, 1038, 1033},
                      Miss{"BitmapIdAsDialog", Module::PLUGIN, RT_DIALOG, 110, 1033},
                      Miss{"OtherDialogId", Module::PLUGIN, RT_DIALOG, 1039, 1033},
                      Miss{"OtherLanguage", Module::PLUGIN, RT_DIALOG, 1038, 1031},
                      Miss{"HandleThatIsNoModule", Module::HEAP_BLOCK, RT_DIALOG, 1038, 1033},
                      Miss{"ModuleWithoutResources", Module::HOST_LIBRARY, RT_DIALOG, 1038, 1033},
                      Miss{"ModuleWithoutAFile", Module::KERNEL_PAGE, RT_DIALOG, 1038, 1033}),
    CaseName());

// A copy of the plug-in whose file is damaged before loading, or replaced after it.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector, which LocateResourceSection turns down by
  // its size.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings a write error into the result. Left to the destructor, it would go
  // unnoticed.
  return static_cast<bool>(out.flush());
}

// The header is a copy, so a changed one has to be written back at headerAt to take effect.
struct ResourceSectionInFile {
  std::size_t headerAt;  // file offset of the section's header
  Elf64_Shdr header;
};

// Walks the ELF section headers and compares each name in the section name table with ".rsrc". The
// bytes must be a 64-bit ELF file in this machine's byte order, since the headers are copied in as
// they lie.
std::optional<ResourceSectionInFile> LocateResourceSection(const std::vector<std::uint8_t>& file) {
  Elf64_Ehdr eh;
  if (file.size() < sizeof eh) return std::nullopt;
  std::memcpy(&eh, file.data(), sizeof eh);
  // Section headers are 64 bytes each: with the table at 1000, header 3 starts at 1192.
  auto headerAt = [&](std::size_t i) { return eh.e_shoff + i * sizeof(Elf64_Shdr); };
  // headerAt(e_shnum) is the end of the table. Once that fits in the file, every header copied
  // below does too, including the one that e_shstrndx picks.
  if (headerAt(eh.e_shnum) > file.size() || eh.e_shstrndx >= eh.e_shnum) return std::nullopt;
  Elf64_Shdr names;
  std::memcpy(&names, file.data() + headerAt(eh.e_shstrndx), sizeof names);
  for (std::size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    std::memcpy(&sh, file.data() + headerAt(i), sizeof sh);
    const std::size_t nameAt = names.sh_offset + sh.sh_name;
    // sizeof counts the closing zero, so six bytes are compared and a longer name that merely
    // begins with ".rsrc" does not match. The bound is tested first to keep memcmp inside the
    // file.
    if (nameAt + sizeof ".rsrc" <= file.size() &&
        std::memcmp(file.data() + nameAt, ".rsrc", sizeof ".rsrc") == 0) {
      return ResourceSectionInFile{headerAt(i), sh};
    }
  }
  return std::nullopt;
}

void PatchSectionHeader(std::vector<std::uint8_t>& file, const ResourceSectionInFile& section,
                        const Elf64_Shdr& header) {
  std::memcpy(file.data() + section.headerAt, &header, sizeof header);
}

struct Damage {
  const char* name;
  // Tells whether the file is damaged before it is loaded, so that the loaded image carries the
  // damage, or replaced while the sound image stays mapped.
  bool afterLoading;
  void (*apply)(std::vector<std::uint8_t>& file, const ResourceSectionInFile& section);
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

const Damage DAMAGES[] = {
    {"FileReplacedByRandomBytes", true,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile&) {
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 random(7);
       for (auto& byte : file) byte = static_cast<std::uint8_t>(random());
     }},
    {"FileTruncatedToItsHeader", true,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile&) { file.resize(64); }},
    {"SectionMovedOutsideTheImage", true,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile& section) {
       Elf64_Shdr moved = section.header;
       // A section's address in a shared library counts from the load address, and this one lies
       // far beyond the end of the image.
       moved.sh_addr = 0x7F0000000000;
       PatchSectionHeader(file, section, moved);
     }},
    {"SectionLargerThanTheImage", true,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile& section) {
       Elf64_Shdr grown = section.header;
       grown.sh_size = std::uint64_t{1} << 40;
       PatchSectionHeader(file, section, grown);
     }},
    {"DirectoryCountPastTheSection", false,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile& section) {
       PutDword(file, section.header.sh_offset + 4, 0xFFFFFFFF);
     }},
    {"EntriesPointPastTheSection", false,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile& section) {
       // Entries start 8 bytes into the section and take 16 bytes each, so the fields written are
       // at 16 and 32. Adding 16 to 0xFFFFFFF0 wraps to 0 in 32 bits, so a range check done in
       // that width would let it through.
       for (std::size_t entry = 0; entry < 2; ++entry) {
         PutDword(file, section.header.sh_offset + 8 + 16 * entry + 8, 0xFFFFFFF0);
       }
     }},
    {"WrongMagic", false,
     [](std::vector<std::uint8_t>& file, const ResourceSectionInFile& section) {
       // Only the first dword changes. The rest stays intact, so a lookup that ignored it would
       // still find both resources.
       PutDword(file, section.header.sh_offset, 0x46464952);
     }},
};

class DamagedPluginFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPluginFile, FindsNothingAndReadsNothingOutsideTheImage) {
  const Damage& damage = GetParam();
  // Declared before the plug-in and so destroyed after it: the library is closed before its folder
  // is removed.
  TempFolder folder;
  const auto copy = folder.Path() / "lumatide.DLT";
  std::vector<std::uint8_t> file = ReadAll(LUMATIDE_PLUGIN_PATH);
  const auto section = LocateResourceSection(file);
  ASSERT_TRUE(section) << "no resource section in " << LUMATIDE_PLUGIN_PATH;

  if (!damage.afterLoading) damage.apply(file, *section);
  ASSERT_TRUE(WriteAll(copy, file));
  PluginModule plugin(copy.c_str());
  // The damaged copies must still load, since the test is about the lookup and not about dlopen.
  ASSERT_NE(plugin.instance, nullptr) << plugin.error;
  if (damage.afterLoading) {
    // Replaced the way a rebuild does: a new file under the old name, the old one still mapped.
    damage.apply(file, *section);
    const auto replacement = folder.Path() / "replacement";
    ASSERT_TRUE(WriteAll(replacement, file));
    // The rename leaves the old file's contents to the existing mapping. Writing over the copy
    // would change the mapped file itself, and reading a page past a shortened end raises SIGBUS.
    std::filesystem::rename(replacement, copy);
  }
  // For the replaced files the mapped image still holds both resources, yet nothing may be found,
  // because the file under the module's name no longer describes that image.
  EXPECT_TRUE(FindModuleResource(plugin.instance, RT_DIALOG, 1038, 1033).empty());
  EXPECT_TRUE(FindModuleResource(plugin.instance, RT_BITMAP, 110, 1033).empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPluginFile, ::testing::ValuesIn(DAMAGES),
                         CaseName());

}  // namespace
}  // namespace resource_test
