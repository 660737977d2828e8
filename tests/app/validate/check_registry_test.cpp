// Every check of the validator against the fixture plug-in: sound, it passes them all; built
// with one defect, it fails exactly the check meant for that defect and those its row declares;
// and every check has a defect it catches. The plug-in itself passes every check.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/validate/check_registry.h"
#include "support/case_name.h"

using namespace lumatide_host;

namespace {
struct Defect {
  const char* name;  // the fixture's file name in BROKEN_PLUGINS, without ".DLT"
  const char* caughtBy;
  // Checks that fail as well, because of this defect: a library that does not load fails all.
  bool failsEvery = false;
};

void PrintTo(const Defect& d, std::ostream* os) { *os << d.name; }

std::string Fixture(const std::string& name) {
  return std::string(BROKEN_PLUGINS) + "/" + name + ".DLT";
}

// The ids of the checks that do not pass on the library at path, each with what it said.
std::set<std::string> NotPassing(const std::string& path, std::string& said) {
  std::set<std::string> ids;
  for (const Check& c : CheckRegistry::All()) {
    const CheckResult result = c.run({path});
    if (result.outcome != Outcome::PASS) {
      ids.insert(c.id);
      said += std::string(c.id) + ": " + result.detail + "\n";
    }
  }
  return ids;
}

const std::vector<Defect> DEFECTS = {
    {"unbound_symbol", "library.load.immediate", true},
    {"missing_export", "library.exports.present", true},
    {"description_control", "library.description.valid"},
    {"description_changes", "library.description.stable"},
    {"count_changes", "library.classes.count"},
    {"index_unchecked", "library.classes.out_of_range"},
    {"shared_id", "library.classes.unique_ids"},
    {"reload_differs", "library.reload"},
    {"nameless", "class.fields.valid"},
    {"name_changes", "class.fields.stable"},
    {"instance_id", "class.instance.agrees"},
};

class DefectTest : public ::testing::TestWithParam<Defect> {};

TEST_P(DefectTest, FailsItsCheckAndNoOther) {
  const Defect& d = GetParam();
  std::string said;
  const std::set<std::string> failing = NotPassing(Fixture(d.name), said);
  EXPECT_EQ(failing.count(d.caughtBy), 1u) << said;
  std::set<std::string> expected = {d.caughtBy};
  if (d.failsEvery) {
    for (const Check& c : CheckRegistry::All()) expected.insert(c.id);
  }
  EXPECT_EQ(failing, expected) << said;
}

INSTANTIATE_TEST_SUITE_P(Table, DefectTest, ::testing::ValuesIn(DEFECTS), CaseName());

TEST(CheckRegistry, EveryCheckHasADefectItCatches) {
  for (const Check& c : CheckRegistry::All()) {
    const bool caught = std::any_of(DEFECTS.begin(), DEFECTS.end(),
                                    [&c](const Defect& d) { return std::string(d.caughtBy) == c.id; });
    EXPECT_TRUE(caught) << c.id << " has no fixture that fails it";
  }
}

TEST(CheckRegistry, IdsAreUniqueAndFound) {
  std::set<std::string> ids;
  for (const Check& c : CheckRegistry::All()) {
    EXPECT_TRUE(ids.insert(c.id).second) << c.id << " twice";
    EXPECT_EQ(CheckRegistry::Find(c.id), &c);
  }
  EXPECT_EQ(CheckRegistry::Find("library"), nullptr);
}

TEST(CheckRegistry, SoundLibrariesPassEveryCheck) {
  for (const std::string& path : {Fixture("sound"), std::string(LUMATIDE_PLUGIN_PATH)}) {
    std::string said;
    EXPECT_EQ(NotPassing(path, said), std::set<std::string>{}) << path << "\n" << said;
  }
}

// Class ids are compared across every library given, in one registry.
TEST(CheckRegistry, TwoLibrariesWithOneClassIdFail) {
  const Check* unique = CheckRegistry::Find("library.classes.unique_ids");
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->run({Fixture("sound"), LUMATIDE_PLUGIN_PATH}).outcome, Outcome::PASS);
  const CheckResult twice = unique->run({Fixture("sound"), Fixture("nameless")});
  EXPECT_EQ(twice.outcome, Outcome::FAIL);
  EXPECT_NE(twice.detail.find("(0x62726F6B, 0x656E2031)"), std::string::npos) << twice.detail;
}
}  // namespace
