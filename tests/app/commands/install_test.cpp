// cmake --install into a temporary prefix: the layout, and the installed program rendering from
// another folder with the installed plug-in, then with LUMATIDE_PLUGIN naming a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {
TEST(Install, RendersFromAnotherFolderWithTheInstalledOrACopiedPlugin) {
  TempFolder prefix, work;
  const ProcessRun install =
      RunProgram({LUMATIDE_CMAKE, "--install", LUMATIDE_BUILD_DIR, "--prefix", prefix.Path().string()},
                 work.Path());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* file :
       {"bin/lumatide-host", "lib/lumatide/lumatide.DLT", "share/doc/lumatide/README.md",
        "share/doc/lumatide/docs/default-render.png", "share/doc/lumatide/docs/panel.png",
        "share/doc/lumatide/docs/lumatide-host.schema.json", "share/man/man1/lumatide-host.1",
        "share/bash-completion/completions/lumatide-host"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // Every link of the installed README leads to an installed file: "](docs/x)" beside it.
  const fs::path doc = prefix / "share/doc/lumatide";
  const std::string readme = prefix.Read("share/doc/lumatide/README.md");
  int links = 0;
  for (std::size_t at = readme.find("]("); at != std::string::npos; at = readme.find("](", at + 2)) {
    const std::size_t end = readme.find(')', at);
    const std::string target = readme.substr(at + 2, end - at - 2);
    if (target.find("://") != std::string::npos) continue;
    ++links;
    EXPECT_TRUE(fs::is_regular_file(doc / target)) << "the README links " << target;
  }
  EXPECT_GT(links, 0);
  // The program knows its folder without symbolic links.
  const fs::path root = fs::canonical(prefix.Path());
  const std::string host = (root / "bin/lumatide-host").string();
  const std::string installed = (root / "lib/lumatide/lumatide.DLT").string();

  // An empty LUMATIDE_PLUGIN counts as none, whatever the caller's environment holds.
  const ProcessSetup plain{.environment = {"LUMATIDE_PLUGIN="}};
  const ProcessRun info = RunProgram({host, "info"}, work.Path(), plain);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("library:     " + installed + "\nfound:       installed\n"), std::string::npos)
      << info.out;
  const ProcessRun render = RunProgram({host, "render", "-s", "8"}, work.Path(), plain);
  ASSERT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(render.out, "lumatide.png\n");
  const std::string picture = work.Read("lumatide.png");
  EXPECT_FALSE(picture.empty());

  // A copy elsewhere, the installed one gone: the variable alone leads to it.
  fs::create_directories(work / "elsewhere");
  fs::copy_file(installed, work / "elsewhere/lumatide.DLT");
  fs::remove(installed);
  const ProcessSetup copy{.environment = {"LUMATIDE_PLUGIN=elsewhere/lumatide.DLT"}};
  const ProcessRun named = RunProgram({host, "info"}, work.Path(), copy);
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("library:     elsewhere/lumatide.DLT\nfound:       named by LUMATIDE_PLUGIN\n"),
            std::string::npos)
      << named.out;
  ASSERT_EQ(RunProgram({host, "render", "-s", "8", "-o", "copy.png"}, work.Path(), copy).status, 0);
  EXPECT_EQ(work.Read("copy.png"), picture);

  // Without either, the one line names both places tried.
  const ProcessRun none = RunProgram({host, "render"}, work.Path(), plain);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "lumatide-host render: no plug-in found: tried " + installed + " (installed), " +
                          (root / "bin/lumatide.DLT").string() +
                          " (beside the program); give --plugin PATH or set LUMATIDE_PLUGIN\n");
}
}  // namespace
