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
#include "support/validate_args.h"

using namespace lumatide_host;

namespace {
constexpr std::uint64_t SEED = 20270102;

struct Defect {
  const char* name;  // the fixture's file name in BROKEN_PLUGINS, without ".DLT"
  const char* caughtBy;
  Outcome outcome = Outcome::FAIL;  // what caughtBy gives
  // Checks that do not pass either, because of this defect: a library that does not load
  // fails them all.
  std::vector<std::string> also = {};
  bool failsEvery = false;
  // What caughtBy's line says: a crash or a hang names the plug-in call it happened in.
  std::string detail = "";
};

void PrintTo(const Defect& d, std::ostream* os) { *os << d.name; }

// The checks that do not pass on the library at path, each run in a child as validate runs it,
// with their outcome; and what each said. validate refuses a library that does not load before
// any child: loads names one whose checks run here. Each check has the tests' timeout but timed,
// which has its own.
std::map<std::string, Outcome> NotPassing(const std::string& path, std::string& said, bool loads = true,
                                          std::map<std::string, std::string>* details = nullptr,
                                          const std::string& timed = "") {
  std::map<std::string, Outcome> ids;
  for (const Check& c : CheckRegistry::All()) {
    const CheckInput input{{path}, SEED, c.id == timed ? 1 : TEST_TIMEOUT_FACTOR};
    const CheckResult result = loads ? RunInChild(LUMATIDE_HOST_PATH, c, input) : c.run(input);
    if (result.outcome != Outcome::PASS) {
      ids[c.id] = result.outcome;
      if (details) (*details)[c.id] = result.detail;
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
    {"instance_id", "class.instance.agrees", Outcome::FAIL,
     {"persistence.roundtrip", "persistence.stable_bytes", "panel.open_close", "panel.outside_changes", "panel.cycles"}},
    {"description_crashes", "library.description.valid", Outcome::CRASH, {"library.description.stable"}, false,
     "crashed in LibDescription (signal 6, "},
    {"count_exits", "library.classes.count", Outcome::CRASH, {}, false,
     "the process exited with status 0 in LibNumberClasses before its result"},
    {"hangs_on_huge_index", "library.classes.out_of_range", Outcome::TIMEOUT, {}, false,
     "no result within 10 s, still in LibClassDesc"},
    {"version_rejected", "library.version.accepted"},
    {"slow_description", "library.description.stable", Outcome::WARN, {}, false, "passed, but took "},
    {"leaks_object", "lifetime.create_delete", Outcome::FAIL, {"lifetime.memory"}},
    {"shared_state", "lifetime.instances.independent"},
    {"leaks_memory", "lifetime.memory"},
    {"default_out_of_range", "parameters.enumerate"},
    {"subanim_unchecked", "parameters.index_bounds"},
    {"stale_cache", "parameters.roundtrip", Outcome::FAIL, {"parameters.fuzz"}},
    {"reads_time_zero", "parameters.keys", Outcome::FAIL, {"parameters.validity"}},
    {"validity_misses_time", "parameters.validity"},
    {"huge_param_hangs", "parameters.out_of_range", Outcome::TIMEOUT},
    {"smooths_edits", "parameters.fuzz", Outcome::FAIL, {"parameters.keys", "parameters.out_of_range"}},
    {"poisons_cache_on_change", "parameters.threads"},
    {"nan_from_some_contexts", "evaluation.finite"},
    {"depends_on_instance", "evaluation.deterministic", Outcome::FAIL,
     {"parameters.keys", "parameters.fuzz", "clone.deep", "persistence.roundtrip", "persistence.unknown_chunks"}},
    {"writes_context", "evaluation.context_unchanged"},
    {"hangs_on_huge_coordinates", "evaluation.extreme", Outcome::TIMEOUT, {}, false, "still in EvaluateColor"},
    {"validity_too_wide", "evaluation.validity_constant"},
    {"shared_scratch", "evaluation.threads", Outcome::FAIL, {"parameters.threads"}},
    {"preview_skips_last_column", "preview.sizes"},
    {"preview_row_past_end", "preview.bounds"},
    {"slot_unnamed", "references.slots"},
    {"submap_lost", "references.submap", Outcome::FAIL, {"references.cycle"}},
    {"submap_stored_raw", "references.cycle"},
    {"shallow_clone", "clone.deep"},
    {"forgets_name", "persistence.roundtrip"},
    {"unclosed_chunk", "persistence.well_formed", Outcome::FAIL,
     {"persistence.roundtrip", "persistence.truncated", "persistence.unknown_chunks", "persistence.garbage",
      "persistence.stable_bytes", "panel.outside_changes"}},
    {"empty_load_crashes", "persistence.empty", Outcome::CRASH},
    {"asserts_whole_chunk", "persistence.truncated", Outcome::CRASH, {"persistence.garbage"}},
    {"unknown_chunk_refused", "persistence.unknown_chunks"},
    {"trusts_stored_index", "persistence.garbage", Outcome::CRASH, {}, false, " in EvaluateColor"},
    {"saves_address", "persistence.stable_bytes"},
    {"panel_wrong_class", "panel.open_close", Outcome::FAIL, {"panel.outside_changes", "panel.cycles"}},
    {"panel_ignores_attach", "panel.outside_changes"},
    {"panel_crashes_second_open", "panel.cycles", Outcome::CRASH},
    {"allocates_per_call", NO_ALLOCATION, ALLOCATIONS_COUNTED ? Outcome::FAIL : Outcome::SKIP, {}, false,
     ALLOCATIONS_COUNTED ? "EvaluateColor at uv (" : "Sanitizer owns the allocator in this build"},
};

// What a library gives that passes every check: where allocations are not counted, the one
// check that counts them SKIPs.
std::map<std::string, Outcome> Uncounted() {
  if (ALLOCATIONS_COUNTED) return {};
  return {{NO_ALLOCATION, Outcome::SKIP}};
}

class DefectTest : public ::testing::TestWithParam<Defect> {};

TEST_P(DefectTest, FailsItsCheckAndNoOther) {
  const Defect& d = GetParam();
  std::string said;
  std::map<std::string, std::string> details;
  const bool timed = d.outcome == Outcome::TIMEOUT || d.outcome == Outcome::WARN;
  const std::map<std::string, Outcome> failing =
      NotPassing(BrokenPlugin(d.name), said, !d.failsEvery, &details, timed ? d.caughtBy : "");
  ASSERT_EQ(failing.count(d.caughtBy), 1u) << said;
  EXPECT_EQ(failing.at(d.caughtBy), d.outcome) << said;
  EXPECT_NE(details[d.caughtBy].find(d.detail), std::string::npos) << said;
  std::set<std::string> expected(d.also.begin(), d.also.end());
  expected.insert(d.caughtBy);
  if (d.failsEvery) {
    for (const Check& c : CheckRegistry::All()) expected.insert(c.id);
  } else {
    for (const auto& [id, outcome] : Uncounted()) {
      expected.insert(id);
      if (id != d.caughtBy) {
        EXPECT_EQ(failing.count(id) ? failing.at(id) : Outcome::PASS, outcome) << id << "\n" << said;
      }
    }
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
    EXPECT_EQ(NotPassing(path, said), Uncounted()) << path << "\n" << said;
  }
}

// Class ids are compared across every library given, in one registry.
TEST(CheckRegistry, TwoLibrariesWithOneClassIdFail) {
  const Check* unique = CheckRegistry::Find("library.classes.unique_ids");
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->run({{BrokenPlugin("sound"), LUMATIDE_PLUGIN_PATH}, SEED}).outcome, Outcome::PASS);
  const CheckResult twice = unique->run({{BrokenPlugin("sound"), BrokenPlugin("nameless")}, SEED});
  EXPECT_EQ(twice.outcome, Outcome::FAIL);
  EXPECT_NE(twice.detail.find("(0x62726F6B, 0x656E2031)"), std::string::npos) << twice.detail;
}
}  // namespace
