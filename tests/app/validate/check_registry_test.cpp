// Every check of the validator against the fixture plug-in: sound, it passes them all; built
// with one defect, it fails exactly the check meant for that defect and those its row declares;
// and every check has a defect it catches. Each check runs in a child, as validate runs it, so
// a crash or a hang is an outcome like a failure. The plug-in itself passes every check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/validate/check_child.h"
#include "app/validate/check_registry.h"
#include "support/broken_plugins.h"
#include "support/case_name.h"

using namespace lumatide_host;

namespace {
struct Defect {
  const char* name;  // the fixture's file name in BROKEN_PLUGINS, without ".DLT"
  const char* caughtBy;
  Outcome outcome = Outcome::FAIL;  // what caughtBy gives
  // Checks that do not pass either, because of this defect: a library that does not load
  // fails them all.
  std::vector<std::string> also = {};
  bool failsEvery = false;
};

void PrintTo(const Defect& d, std::ostream* os) { *os << d.name; }

// The checks that do not pass on the library at path, each run in a child as validate runs it,
// with their outcome; and what each said. validate refuses a library that does not load before
// any child: loads names one whose checks run here.
std::map<std::string, Outcome> NotPassing(const std::string& path, std::string& said, bool loads = true) {
  std::map<std::string, Outcome> ids;
  for (const Check& c : CheckRegistry::All()) {
    const CheckResult result = loads ? RunInChild(LUMATIDE_HOST_PATH, c, {path}) : c.run({path});
    if (result.outcome != Outcome::PASS) {
      ids[c.id] = result.outcome;
      said += std::string(c.id) + ": " + OutcomeName(result.outcome) + " " + result.detail + "\n";
    }
  }
  return ids;
}

const std::vector<Defect> DEFECTS = {
    {"unbound_symbol", "library.load.immediate", Outcome::FAIL, {}, true},
    {"missing_export", "library.exports.present", Outcome::FAIL, {}, true},
    {"description_control", "library.description.valid"},
    {"description_changes", "library.description.stable"},
    {"count_changes", "library.classes.count"},
    {"index_unchecked", "library.classes.out_of_range"},
    {"shared_id", "library.classes.unique_ids"},
    {"reload_differs", "library.reload"},
    {"nameless", "class.fields.valid"},
    {"name_changes", "class.fields.stable"},
    {"instance_id", "class.instance.agrees"},
    {"description_crashes", "library.description.valid", Outcome::CRASH, {"library.description.stable"}},
    {"count_exits", "library.classes.count", Outcome::CRASH},
    {"hangs_on_huge_index", "library.classes.out_of_range", Outcome::TIMEOUT},
};

class DefectTest : public ::testing::TestWithParam<Defect> {};

TEST_P(DefectTest, FailsItsCheckAndNoOther) {
  const Defect& d = GetParam();
  std::string said;
  const std::map<std::string, Outcome> failing = NotPassing(BrokenPlugin(d.name), said, !d.failsEvery);
  ASSERT_EQ(failing.count(d.caughtBy), 1u) << said;
  EXPECT_EQ(failing.at(d.caughtBy), d.outcome) << said;
  std::set<std::string> expected(d.also.begin(), d.also.end());
  expected.insert(d.caughtBy);
  if (d.failsEvery) {
    for (const Check& c : CheckRegistry::All()) expected.insert(c.id);
  }
  std::set<std::string> got;
  for (const auto& [id, outcome] : failing) got.insert(id);
  EXPECT_EQ(got, expected) << said;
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
  for (const std::string& path : {BrokenPlugin("sound"), std::string(LUMATIDE_PLUGIN_PATH)}) {
    std::string said;
    EXPECT_EQ(NotPassing(path, said).size(), 0u) << path << "\n" << said;
  }
}

// Class ids are compared across every library given, in one registry.
TEST(CheckRegistry, TwoLibrariesWithOneClassIdFail) {
  const Check* unique = CheckRegistry::Find("library.classes.unique_ids");
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->run({BrokenPlugin("sound"), LUMATIDE_PLUGIN_PATH}).outcome, Outcome::PASS);
  const CheckResult twice = unique->run({BrokenPlugin("sound"), BrokenPlugin("nameless")});
  EXPECT_EQ(twice.outcome, Outcome::FAIL);
  EXPECT_NE(twice.detail.find("(0x62726F6B, 0x656E2031)"), std::string::npos) << twice.detail;
}
}  // namespace
