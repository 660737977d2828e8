// The generated resource script, compiled by a real resource compiler when one is installed,
// yields the resources that lumatide.DLT carries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "standin/windowing/module_resources.h"
#include "support/child_process.h"
#include "support/little_endian.h"
#include "support/temp_folder.h"
#include "tests/resources/plugin_module.h"

using namespace standin;

namespace resource_test {
namespace {

constexpr const char* RESOURCE_COMPILER = "x86_64-w64-mingw32-windres";

std::filesystem::path OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct ResourceKey {
  std::uint16_t type, id, language;
  auto operator<=>(const ResourceKey&) const = default;
};

// A type or name field of a .res entry header: 0xFFFF and an ordinal, or a zero-terminated
// UTF-16 name. Gives where the field ends, or 0 when the bytes end first.
std::size_t FieldEnd(std::span<const std::uint8_t> res, std::size_t at, bool& isOrdinal,
                     std::uint16_t& ordinal) {
  if (res.size() - at < 4) return 0;
  isOrdinal = Word(res, at) == 0xFFFF;
  if (isOrdinal) {
    ordinal = Word(res, at + 2);
    return at + 4;
  }
  for (; res.size() - at >= 2; at += 2) {
    if (Word(res, at) == 0) return at + 2;
  }
  return 0;
}

// The resources of a compiled .res file: each entry is a header (data size, header size,
// type, name, data version, flags, language, version, characteristics), then its data, both
// padded to DWORDs. Types and names here are all ordinals.
std::map<ResourceKey, std::vector<std::uint8_t>> ReadResFile(std::span<const std::uint8_t> res,
                                                             std::string& error) {
  std::map<ResourceKey, std::vector<std::uint8_t>> found;
  std::size_t at = 0;
  while (at + 8 <= res.size()) {
    const std::uint32_t dataSize = Dword(res, at);
    const std::uint32_t headerSize = Dword(res, at + 4);
    bool typeIsOrdinal = false, nameIsOrdinal = false;
    std::uint16_t type = 0, name = 0;
    const std::size_t typeEnd = FieldEnd(res, at + 8, typeIsOrdinal, type);
    const std::size_t nameEnd = typeEnd ? FieldEnd(res, typeEnd, nameIsOrdinal, name) : 0;
    const std::size_t languageAt = ((nameEnd + 3) & ~std::size_t{3}) + 6;  // after version, flags
    if (!nameEnd || languageAt + 2 > res.size() || headerSize > res.size() - at ||
        dataSize > res.size() - at - headerSize) {
      error = "a damaged entry at offset " + std::to_string(at);
      return {};
    }
    const std::uint16_t language = Word(res, languageAt);
    const auto data = res.begin() + static_cast<std::ptrdiff_t>(at + headerSize);
    if (typeIsOrdinal && nameIsOrdinal && dataSize > 0) {
      found[{type, name, language}] = std::vector(data, data + dataSize);
    }
    at = (at + headerSize + dataSize + 3) & ~std::size_t{3};
  }
  return found;
}

std::string FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return "first difference at offset " + std::to_string(i);
  }
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

TEST(ResourceCompiler, CompilesTheScriptIntoTheResourcesThePluginCarries) {
  const std::filesystem::path compiler = OnPath(RESOURCE_COMPILER);
  if (compiler.empty()) GTEST_SKIP() << RESOURCE_COMPILER << " is not on PATH";
  TempFolder folder;
  // It preprocesses the script first; the build's own compiler does that as C.
  const ProcessRun run = RunProgram(
      {compiler.string(), "--preprocessor=" LUMATIDE_RC_PREPROCESSOR, "--preprocessor-arg=-E",
       "--preprocessor-arg=-xc", "--preprocessor-arg=-DRC_INVOKED", "--input=" LUMATIDE_RC_PATH,
       "--output-format=res", "--output=" + (folder / "lumatide.res").string()},
      folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;

  std::string error;
  const std::string res = folder.Read("lumatide.res");
  const auto compiled = ReadResFile(std::vector<std::uint8_t>(res.begin(), res.end()), error);
  ASSERT_TRUE(error.empty()) << error;
  PluginModule plugin(LUMATIDE_PLUGIN_PATH);
  ASSERT_NE(plugin.instance, nullptr) << plugin.error;

  const auto dialog = compiled.find({RT_DIALOG, 1038, 1033});
  ASSERT_NE(dialog, compiled.end()) << "no dialog 1038 in language 1033";
  // The template goes in as its bytes, window class names in their own case.
  const auto own = FindModuleResource(plugin.instance, RT_DIALOG, 1038);
  const std::vector ours(own.begin(), own.end());
  EXPECT_EQ(dialog->second, ours) << FirstDifference(dialog->second, ours);

  const auto bitmap = compiled.find({RT_BITMAP, 110, 1033});
  ASSERT_NE(bitmap, compiled.end()) << "no bitmap 110 in language 1033";
  const auto banner = FindModuleResource(plugin.instance, RT_BITMAP, 110);
  EXPECT_EQ(bitmap->second, std::vector(banner.begin(), banner.end()))
      << FirstDifference(bitmap->second, std::vector(banner.begin(), banner.end()));
  EXPECT_EQ(compiled.size(), 2u);
}

}  // namespace
}  // namespace resource_test
