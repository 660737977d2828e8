// Dialog template 1038 as the plug-in library carries it: header, font and every control,
// read back by the stand-in's reader, the one the dialog manager builds pages with.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standin/windowing/dialog_template.h"
#include "standin/windowing/module_resources.h"
#include "tests/resources/plugin_module.h"

using namespace standin;

namespace resource_test {
namespace {

// In a Win32 dialog template 0x0080 and 0x0082 stand for the built-in button and static window
// classes. Push buttons and group boxes share the button class, so the style alone tells them
// apart.
constexpr std::uint16_t BUTTON = 0x0080;
constexpr std::uint16_t STATIC = 0x0082;
constexpr std::uint16_t NAMED = 0;  // the class is given by className

// One row of the expected table. The label only goes into the test's name and is not compared with
// the template. When classAtom is NAMED the className counts, and when textOrdinal is nonzero the
// text is ignored: the Banner row takes its picture from resource 110 and has no text of its own.
struct ExpectedControl {
  const char* label;
  std::uint16_t id;
  std::uint16_t classAtom;
  const char* className;
  std::uint16_t textOrdinal;  // nonzero: the text names a resource by ordinal
  const char* text;
  std::int16_t x, y, cx, cy;
  std::uint32_t style;
};

// Child 0x40000000 | visible 0x10000000, plus tab stop 0x10000 or group 0x20000, plus the
// class's own style (push button 0, group box 7; static left 0, right 2, bitmap 0xE).
const ExpectedControl CONTROLS[] = {
    {"Swap", 1132, BUTTON, "", 0, "Swap", 12, 89, 28, 24, 0x50010000},
    {"HighMapButton", 1135, BUTTON, "", 0, "", 116, 87, 88, 12, 0x50010000},
    {"LowMapButton", 1136, BUTTON, "", 0, "", 116, 104, 88, 12, 0x50010000},
    {"HighLabel", 1138, STATIC, "", 0, "High :", 45, 90, 19, 8, 0x50020002},
    {"LowLabel", 1139, STATIC, "", 0, "Low :", 45, 107, 20, 8, 0x50020002},
    {"HighSwatch", 1133, NAMED, "ColorSwatch", 0, "", 68, 87, 40, 14, 0x50000000},
    {"LowSwatch", 1134, NAMED, "ColorSwatch", 0, "", 68, 104, 40, 14, 0x50000000},
    {"MapsHeading", 1144, STATIC, "", 0, "Texture Maps:", 138, 75, 45, 8, 0x50020000},
    {"Banner", 1145, STATIC, "", 110, "", 6, 5, 205, 34, 0x5000000E},
    {"AttributionLine", 1141, STATIC, "", 0, "Lumatide procedural texture", 29, 39, 158, 8,
     0x50020000},
    {"VersionLine", 1140, STATIC, "", 0, "Version 1.0", 58, 48, 102, 8, 0x50020000},
    {"RipplesGroup", 1143, BUTTON, "", 0, "Ripples", 5, 130, 205, 50, 0x50000007},
    {"SettingsGroup", 1142, BUTTON, "", 0, "Texture Settings:", 5, 65, 205, 60, 0x50000007},
    {"UXPhaseEdit", 1099, NAMED, "CustEdit", 0, "", 60, 145, 32, 10, 0x50010000},
    {"UXPhaseLabel", 1137, STATIC, "", 0, "UX Phase:", 10, 145, 35, 8, 0x50020002},
    {"UXPhaseSpinner", 1100, NAMED, "SpinnerControl", 0, "", 93, 145, 11, 10, 0x50000000},
    {"UXIterEdit", 1101, NAMED, "CustEdit", 0, "", 60, 160, 32, 10, 0x50010000},
    {"UXIterLabel", 1146, STATIC, "", 0, "UX Iterations:", 10, 160, 44, 8, 0x50020002},
    {"UXIterSpinner", 1102, NAMED, "SpinnerControl", 0, "", 93, 160, 11, 10, 0x50000000},
    {"VYPhaseEdit", 1103, NAMED, "CustEdit", 0, "", 160, 145, 32, 10, 0x50010000},
    {"VYPhaseLabel", 1147, STATIC, "", 0, "VY Phase:", 110, 145, 34, 8, 0x50020002},
    {"VYPhaseSpinner", 1104, NAMED, "SpinnerControl", 0, "", 193, 145, 11, 10, 0x50000000},
    {"VYIterEdit", 1105, NAMED, "CustEdit", 0, "", 160, 160, 32, 10, 0x50010000},
    {"VYIterLabel", 1148, STATIC, "", 0, "VY Iterations:", 110, 160, 43, 8, 0x50020002},
    {"VYIterSpinner", 1106, NAMED, "SpinnerControl", 0, "", 193, 160, 11, 10, 0x50000000},
};
// Taken from the table, so a row added above raises both the item count that the header test
// expects and the number of per-row tests.
constexpr std::size_t CONTROL_COUNT = std::size(CONTROLS);

// The template read from lumatide.DLT, once for the whole suite.
class PanelTemplate : public ::testing::Test {
 protected:
  // Runs for the PanelTemplate suite and again for PanelControl, which inherits it. Nothing is
  // asserted here: a failure stays in plugin, bytes, dialog and readError until SetUp reports it.
  static void SetUpTestSuite() {
    plugin = new PluginModule(LUMATIDE_PLUGIN_PATH);
    bytes = FindModuleResource(plugin->instance, RT_DIALOG, 1038, 1033);
    dialog = DialogTemplate::Parse(bytes, readError);
  }
  // The parsed template goes first, then the library. Until the next SetUpTestSuite assigns it
  // again, bytes still points into the closed library and must not be read.
  static void TearDownTestSuite() {
    dialog.reset();
    delete plugin;
    plugin = nullptr;
  }
  // The checks follow the order in which each step needs the one before it: loaded, found, parsed.
  // A fatal failure here keeps the test body from running, so the tests can use plugin and dialog
  // without checking them.
  void SetUp() override {
    ASSERT_NE(plugin->instance, nullptr) << plugin->error;
    ASSERT_FALSE(bytes.empty()) << "no dialog 1038 in " << LUMATIDE_PLUGIN_PATH;
    ASSERT_TRUE(dialog) << readError;
  }

  static inline PluginModule* plugin = nullptr;
  // A view into the loaded library and not a copy, so it is good only while plugin is open.
  static inline std::span<const std::uint8_t> bytes;
  static inline std::optional<DialogTemplate> dialog;
  static inline std::string readError;
};

TEST_F(PanelTemplate, HeaderIsABorderlessChildPageWithItsFontAndNoMenuClassOrTitle) {
  EXPECT_EQ(dialog->style, 0x50000040u);  // child, visible, DS_SETFONT
  EXPECT_EQ(dialog->extendedStyle, 0u);
  EXPECT_EQ(dialog->items.size(), CONTROL_COUNT);
  EXPECT_EQ(dialog->x, 0);
  EXPECT_EQ(dialog->y, 0);
  EXPECT_EQ(dialog->cx, 217);
  EXPECT_EQ(dialog->cy, 186);
  // A default TemplateName has neither a name nor an ordinal, which is how an absent menu or class
  // reads.
  EXPECT_EQ(dialog->menu, TemplateName{});
  EXPECT_EQ(dialog->windowClass, TemplateName{});
  EXPECT_EQ(dialog->title, "");
  EXPECT_TRUE(dialog->hasFont);
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->typeface, "MS Sans Serif");
  // The resource is the template and nothing more.
  EXPECT_EQ(dialog->size, bytes.size());
}

// Class names and texts differ in length, so an item may end off a boundary and padding must bring
// the next one back onto it.
TEST_F(PanelTemplate, EveryItemStartsOnADwordBoundary) {
  for (const DialogItemTemplate& item : dialog->items) {
    EXPECT_EQ(item.offset % 4, 0u) << item.id;
  }
}

// The parameter is an index and not a row, because the same number picks the expected row and the
// parsed item.
class PanelControl : public PanelTemplate, public ::testing::WithParamInterface<std::size_t> {};

// Order is part of the check, since Win32 derives the tab order of a dialog from the order of its
// items.
TEST_P(PanelControl, MatchesItsRowInTemplateOrder) {
  const std::size_t index = GetParam();
  const ExpectedControl& want = CONTROLS[index];
  // The header test compares the counts, but its failure does not stop this test, so the index is
  // checked before it is used.
  ASSERT_LT(index, dialog->items.size());
  const DialogItemTemplate& item = dialog->items[index];
  EXPECT_EQ(item.id, want.id);
  // Both halves of the name are compared, so the unused one must be empty too: Swap expects no
  // name and 0x0080, HighSwatch expects "ColorSwatch" and no ordinal.
  if (want.classAtom != NAMED) {
    EXPECT_EQ(item.windowClass, (TemplateName{"", want.classAtom}));
  } else {
    EXPECT_EQ(item.windowClass, (TemplateName{want.className, std::nullopt}));
  }
  if (want.textOrdinal != 0) {
    EXPECT_EQ(item.title, (TemplateName{"", want.textOrdinal}));
  } else {
    EXPECT_EQ(item.title, (TemplateName{want.text, std::nullopt}));
  }
  EXPECT_EQ(item.x, want.x);
  EXPECT_EQ(item.y, want.y);
  EXPECT_EQ(item.cx, want.cx);
  EXPECT_EQ(item.cy, want.cy);
  EXPECT_EQ(item.style, want.style) << std::hex << item.style;
  EXPECT_EQ(item.extendedStyle, 0u);
  EXPECT_TRUE(item.creationData.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelControl, ::testing::Range<std::size_t>(0, CONTROL_COUNT),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                           // Index 0 becomes "1_Swap_1132". A label must keep to letters, digits
                           // and underscores, which is what a test name may hold.
                           const ExpectedControl& c = CONTROLS[row.param];
                           return std::to_string(row.param + 1) + "_" + c.label + "_" +
                                  std::to_string(c.id);
                         });

TEST_F(PanelTemplate, ProgramLinkingThePluginCodeCarriesTheSameTemplate) {
  // Static, so that its address lies in this program's own image. A local variable would be on the
  // stack, which belongs to no module.
  static const int inThisProgram = 0;
  const HINSTANCE self = ModuleOfAddress(&inThisProgram);
  // Without this the last check could compare the plug-in's bytes with themselves.
  ASSERT_NE(self, plugin->instance);
  const auto own = FindModuleResource(self, RT_DIALOG, 1038, 1033);
  EXPECT_EQ(std::vector(own.begin(), own.end()), std::vector(bytes.begin(), bytes.end()));
}

}  // namespace
}  // namespace resource_test
