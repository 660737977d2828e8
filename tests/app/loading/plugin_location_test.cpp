// Where lumatide-host looks for the plug-in, in order: --plugin, LUMATIDE_PLUGIN, the installed
// library folder, beside the program; and the one line when it is nowhere.
#include "app/loading/plugin_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
// One search: what --plugin and LUMATIDE_PLUGIN say, with "" for not given, which files exist, and
// the place that must win.
struct SearchCase {
  const char* name;
  const char* given;
  const char* variable;
  std::vector<const char*> files;  // made under the prefix
  const char* path;                // found, under the prefix unless absolute-looking; "" for none
  const char* foundBy;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class PluginSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PluginSearchTest, TakesTheFirstPlaceInOrder) {
  TempFolder prefix;
  // The folders must exist first: an ofstream doesn't create them, and its failure to open would
  // go unnoticed here.
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "lib/lumatide");
  // Each temporary stream closes at the end of its statement, so the file is on disk before the
  // search. Its content is no library, so the search has to choose a place without loading it.
  for (const char* file : GetParam().files) std::ofstream(prefix / file) << "x";
  const auto places = PluginPlaces(GetParam().given, GetParam().variable, prefix / "bin");
  PluginPlace found;
  std::string error;
  ASSERT_TRUE(FindPlugin(places, found, error)) << error;
  const std::string path = GetParam().path;
  // A path with a slash is one of the files made under the prefix; a bare name such as env.DLT
  // must come back exactly as given.
  EXPECT_EQ(found.path, path.find('/') == std::string::npos ? path : (prefix / path).string());
  EXPECT_EQ(found.foundBy, GetParam().foundBy);
}

// The bare names are never created, so the rows they win also show that an explicit choice isn't
// checked for existence, even where a plug-in lies beside the program.
INSTANTIATE_TEST_SUITE_P(
    Table, PluginSearchTest,
    ::testing::Values(
        SearchCase{"option_before_everything", "mine.DLT", "env.DLT",
                   {"bin/lumatide.DLT", "lib/lumatide/lumatide.DLT"}, "mine.DLT", "--plugin"},
        // An explicit choice is taken even when missing, so its own error names it.
        SearchCase{"option_even_when_missing", "missing.DLT", "", {"bin/lumatide.DLT"}, "missing.DLT", "--plugin"},
        SearchCase{"variable_before_the_files", "", "env.DLT", {"bin/lumatide.DLT"}, "env.DLT", "LUMATIDE_PLUGIN"},
        SearchCase{"installed_before_beside", "", "", {"bin/lumatide.DLT", "lib/lumatide/lumatide.DLT"},
                   "lib/lumatide/lumatide.DLT", "installed"},
        SearchCase{"beside_when_not_installed", "", "", {"bin/lumatide.DLT"}, "bin/lumatide.DLT",
                   "beside the program"}),
    CaseName());

TEST(PluginSearch, NowhereNamesEveryPlaceTried) {
  TempFolder prefix;
  PluginPlace found;
  std::string error;
  EXPECT_FALSE(FindPlugin(PluginPlaces("", "", prefix / "bin"), found, error));
  // Only the program's folder, bin, is passed in; the expected text shows the installed place
  // worked out from its parent, and both places listed in search order.
  const std::string root = prefix.Path().string();
  EXPECT_EQ(error, "no plug-in found: tried " + root + "/lib/lumatide/lumatide.DLT (installed), " + root +
                       "/bin/lumatide.DLT (beside the program); give --plugin PATH or set LUMATIDE_PLUGIN");
}

// The variable reaches the program, and a missing plug-in is one line saying where it came from.
TEST(PluginSearch, TheVariableIsReadAndNamedInItsError) {
  TempFolder folder;
  const ProcessRun missing =
      RunHost({"render", "-q"}, folder.Path(), {.environment = {"LUMATIDE_PLUGIN=gone.DLT"}});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "lumatide-host render: gone.DLT: No such file or directory (named by LUMATIDE_PLUGIN)\n");
  // A failed render must leave nothing behind, not even an empty picture.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{});

  const ProcessRun found = RunHost({"info"}, folder.Path(),
                                   {.environment = {std::string("LUMATIDE_PLUGIN=") + LUMATIDE_PLUGIN_PATH}});
  EXPECT_EQ(found.status, 0) << found.err;
  // The newline at the front ties the match to a whole line of the output.
  EXPECT_NE(found.out.find("\nfound:       named by LUMATIDE_PLUGIN\n"), std::string::npos) << found.out;
  // The variable still names the plug-in that has just loaded, yet the option's missing file is
  // the error: there is no falling back to a later place.
  const ProcessRun given = RunHost({"info", "--plugin=gone.DLT"}, folder.Path(),
                                   {.environment = {std::string("LUMATIDE_PLUGIN=") + LUMATIDE_PLUGIN_PATH}});
  EXPECT_EQ(given.err, "lumatide-host info: gone.DLT: No such file or directory (given by --plugin)\n");
}
}  // namespace
