/*
 * Binds a spinner with its edit field and a color swatch to controls on a dialog page, then checks
 * what they show, hold and report. PageProc turns the controls' messages into Heard records in a
 * global list, which a test compares with the list it expects. The fixture makes a fresh page and
 * empties the list before a test; afterwards it releases the controls, destroys the page and
 * compares the live counts with those taken at the start. Gestures are table rows: a function that
 * acts on the control object, and the messages and final state that must follow.
 */
#include "host/custom_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "standin/windowing/color_swatch_control.h"
#include "standin/windowing/dialog_builder.h"
#include "standin/windowing/spinner_control.h"
#include "tests/standin/windowing/dialog_page.h"
#include "standin/windowing/window_system.h"
#include "support/case_name.h"

using namespace standin;

namespace {
constexpr int EDIT = 1099, SPIN = 1100, SWATCH = 1133, BUTTON = 1132;

// A message as the page heard it, with what the control showed at that moment.
struct Heard {
  UINT message;
  int id;
  int flag;
  float value = 0.0f;  // the spinner's value, for spinner messages
  DWORD color = 0;     // the swatch's color, for swatch messages
  // Floats are compared exactly. The gestures can rely on that because they start at values such
  // as 5 and move in steps of 0.5, which a float holds without rounding.
  bool operator==(const Heard&) const = default;
};
Heard Spin(UINT message, int id, int flag, float value) { return {message, id, flag, value, 0}; }
Heard Sw(UINT message, int flag, DWORD color) { return {message, 1133, flag, 0.0f, color}; }

// Global because the page procedure is a plain function that gets no pointer to the fixture. Both
// outlive a test, so SetUp resets them.
std::vector<Heard> heard;
std::function<void(UINT)> onMessage;

INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Passes over whatever lies outside the controls' own message range, such as the messages a
  // dialog gets while it is created, so the list holds nothing but reports from the controls.
  if (message < SPINNER_CHANGED || message > EDIT_CONFIRMED) return FALSE;
  Heard h{message, LOWORD(wParam), HIWORD(wParam), 0.0f, 0};
  const auto from = reinterpret_cast<HWND>(lParam);
  EXPECT_EQ(from, GetDlgItem(page, LOWORD(wParam))) << "lParam is the sending control";
  // Looks the spinner up by its own id, not by the sender: EDIT_CONFIRMED comes from the edit
  // field, yet its record must carry the spinner's value. With no spinner bound, the value stays
  // 0.
  if (SpinnerControl* s = SpinnerControl::Find(GetDlgItem(page, SPIN))) h.value = s->GetFloatValue();
  if (message == SWATCH_CHANGED || message == SWATCH_PRESSED || message == SWATCH_RELEASED) {
    // Swatch records are built by Sw with a value of 0, so a spinner bound on the same page must
    // not leave its value here.
    h.value = 0.0f;
    h.color = ColorSwatchControl::Find(from)->GetColor();
  }
  heard.push_back(h);
  // Runs after the record is stored, so a hook that releases the control cannot change or lose
  // what was heard.
  if (onMessage) onMessage(message);
  return FALSE;
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCustomControls(nullptr);
    DialogPage t;
    t.controls = {{EDIT, Named("CustEdit"), Named(""), 60, 145, 32, 10, SHOWN | WS_TABSTOP},
                  {SPIN, Named("SpinnerControl"), Named(""), 93, 145, 11, 10, SHOWN},
                  {SWATCH, Named("ColorSwatch"), Named(""), 68, 87, 40, 14, SHOWN},
                  {BUTTON, BUTTON_CLASS, Named("Swap"), 12, 89, 28, 24, SHOWN}};
    std::string error;
    page = CreateDialogFromTemplate(t.Bytes(), nullptr, PageProc, 0, error);
    ASSERT_TRUE(page) << error;
    // Cleared after the page is made, so neither an earlier test's messages nor any sent during
    // creation count towards this test.
    heard.clear();
    onMessage = nullptr;
  }
  void TearDown() override {
    // Releases come before the window goes. A test that bound nothing, or gave its control back
    // itself, leaves null here, which both release functions accept.
    ReleaseISpinner(spinner);
    ReleaseIColorSwatch(swatch);
    DestroyWindow(page);
    onMessage = nullptr;
    EXPECT_EQ(SpinnerControl::LiveCount(), spinnersBefore);
    EXPECT_EQ(ColorSwatchControl::LiveCount(), swatchesBefore);
  }

  // A spinner on 0 .. 10 showing 5 that steps by 0.5.
  SpinnerControl& Spinner(float value = 5.0f) {
    // Kept in the member so that TearDown releases it. Tests use this interface for the calls a
    // page makes, and the returned control object for gestures and for looking at its state.
    spinner = SetupFloatSpinner(page, SPIN, EDIT, 0.0f, 10.0f, value, 0.5f);
    EXPECT_TRUE(spinner);
    return *SpinnerControl::Find(GetDlgItem(page, SPIN));
  }
  ColorSwatchControl& Swatch(DWORD packed = 0x000000FF) {
    swatch = GetIColorSwatch(GetDlgItem(page, SWATCH), packed, "High");
    EXPECT_TRUE(swatch);
    return *ColorSwatchControl::Find(GetDlgItem(page, SWATCH));
  }
  std::string EditText() {
    char text[32];
    GetDlgItemTextA(page, EDIT, text, sizeof text);
    return text;
  }

  // Taken when the fixture is constructed, before SetUp makes the page, so TearDown measures this
  // test alone and not what others may have left alive.
  long spinnersBefore = SpinnerControl::LiveCount();
  long swatchesBefore = ColorSwatchControl::LiveCount();
  HWND page = nullptr;
  ISpinnerControl* spinner = nullptr;
  IColorSwatch* swatch = nullptr;
};
}  // namespace

TEST_F(ControlsTest, SpinnerShowsItsValueInTheEditFieldAndReportsOnlyWhenAsked) {
  SpinnerControl& s = Spinner(1.5f);
  EXPECT_EQ(s.GetFloatValue(), 1.5f);
  EXPECT_EQ(EditText(), "1.500");
  EXPECT_TRUE(heard.empty()) << "binding reports nothing";
  spinner->SetValue(2.25f, 0);
  EXPECT_EQ(EditText(), "2.250");
  EXPECT_TRUE(heard.empty());
  // A second argument of 1 asks for a report. The message then carries flag 0, whereas the steps
  // of a drag carry flag 1.
  spinner->SetValue(3.0f, 1);
  EXPECT_EQ(heard, (std::vector<Heard>{Spin(SPINNER_CHANGED, SPIN, 0, 3.0f)}));
  spinner->SetScale(0.01f);
  EXPECT_EQ(s.Scale(), 0.01f);
  EXPECT_EQ(s.Minimum(), 0.0f);
  EXPECT_EQ(s.Maximum(), 10.0f);
}

// The edit field shows what printf's "%.3f" writes, for any float: signed zeros, values at
// halves of the last place shown, the largest and the smallest, infinities, and a sweep of bit
// patterns.
TEST(SpinnerTextTest, IsWhatPrintfWritesWithThreeDecimals) {
  std::vector<float> values = {0.0f,     -0.0f,       0.0005f,  -0.0004f,     2.0005f,
                               0.9995f,  1.2345f,     1e-45f,   123456.789f,  3.4028235e38f,
                               -3.4028235e38f, INFINITY, -INFINITY};
  // Covers -10 to 10 in steps of 0.0005, so odd k falls at or next to a half of the third decimal.
  // k = 125 gives 0.0625, an exact tie between 0.062 and 0.063; most other halves have no exact
  // float, and the rounding must follow the value really stored.
  for (int k = -20000; k <= 20000; ++k) values.push_back(static_cast<float>(k) / 2000.0f);
  // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // Not-a-number is left out because the C library chooses how to write it.
    if (!std::isnan(v)) values.push_back(v);
  }
  for (float v : values) {
    // Room enough for the longest text: the largest negative float takes a sign, 39 digits, the
    // point, three decimals and the terminator, 45 characters in all.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f", static_cast<double>(v));
    ASSERT_EQ(SpinnerControl::Format(v), expected) << "bits of the float: " << std::hexfloat << v;
  }
}

struct LimitCase {
  std::string name;
  float bound;  // at binding
  float set;    // through SetValue
  float expectedBound, expectedSet;
};

class SpinnerLimits : public ControlsTest, public ::testing::WithParamInterface<LimitCase> {};

// A value enters by two ways, binding and SetValue, and both must hold it within 0 to 10.
// BelowMinimum binds with -3 and then sets -0.5, and reads 0 both times. Not-a-number compares
// false with either limit, so it has a row of its own and must come out as 0.
TEST_P(SpinnerLimits, KeepTheValueWithin) {
  const LimitCase& c = GetParam();
  SpinnerControl& s = Spinner(c.bound);
  EXPECT_EQ(s.GetFloatValue(), c.expectedBound);
  spinner->SetValue(c.set, 0);
  EXPECT_EQ(s.GetFloatValue(), c.expectedSet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinnerLimits,
    ::testing::Values(LimitCase{"Inside", 4.0f, 6.0f, 4.0f, 6.0f},
                      LimitCase{"AtTheLimits", 0.0f, 10.0f, 0.0f, 10.0f},
                      LimitCase{"BelowMinimum", -3.0f, -0.5f, 0.0f, 0.0f},
                      LimitCase{"AboveMaximum", 12.0f, 1e30f, 10.0f, 10.0f},
                      LimitCase{"NotANumber", NAN, NAN, 0.0f, 0.0f}),
    CaseName());

// A refused binding returns null and must leave no half-made control behind, hence the live counts
// at the end. The ids cover a control that does not exist and one of the wrong class, in the
// spinner's place and in the edit field's.
TEST_F(ControlsTest, BindingFailsForMissingOrWrongControls) {
  EXPECT_EQ(SetupFloatSpinner(page, 4242, EDIT, 0, 1, 0, 1), nullptr);
  EXPECT_EQ(SetupFloatSpinner(page, BUTTON, EDIT, 0, 1, 0, 1), nullptr);  // not a spinner
  EXPECT_EQ(SetupFloatSpinner(page, SPIN, BUTTON, 0, 1, 0, 1), nullptr);  // not an edit field
  EXPECT_EQ(GetIColorSwatch(GetDlgItem(page, BUTTON), 0, "x"), nullptr);
  EXPECT_EQ(GetIColorSwatch(nullptr, 0, "x"), nullptr);
  EXPECT_EQ(SpinnerControl::LiveCount(), spinnersBefore);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), swatchesBefore);
}

struct SpinnerGesture {
  std::string name;
  std::function<void(SpinnerControl&)> act;
  std::vector<Heard> expected;
  float finalValue;
  std::string finalText;
};

class SpinnerGestures : public ControlsTest,
                        public ::testing::WithParamInterface<SpinnerGesture> {};

// Binding reports nothing, so the expected list starts with the gesture's first message and must
// match in full, order included. Whatever the gesture was, the control must not be left pressed.
TEST_P(SpinnerGestures, SendThePageTheControlsMessages) {
  const SpinnerGesture& g = GetParam();
  SpinnerControl& s = Spinner(5.0f);
  g.act(s);
  EXPECT_EQ(heard, g.expected);
  EXPECT_EQ(s.GetFloatValue(), g.finalValue);
  EXPECT_EQ(EditText(), g.finalText);
  EXPECT_FALSE(s.Pressed());
}

// Rows start at 5 with a step of 0.5. A typed value sends two messages, SPINNER_CHANGED from the
// spinner and then EDIT_CONFIRMED from the edit field, both after the value is limited: "+50" is
// heard as 10 in each. Blanks around the number and a leading plus are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinnerGestures,
    ::testing::Values(
        SpinnerGesture{"DragKept",
                       [](SpinnerControl& s) {
                         s.Press();
                         // Three steps are three messages, not one jump: 5.5, 6 and 6.5, each
                         // heard with the value already in place.
                         s.Drag(3);
                         s.Release(true);
                       },
                       {Spin(SPINNER_PRESSED, SPIN, 0, 5.0f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 5.5f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 6.0f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 6.5f),
                        Spin(SPINNER_RELEASED, SPIN, 1, 6.5f)},
                       6.5f,
                       "6.500"},
        // The spinner is back at its old value when the page hears of the cancel.
        SpinnerGesture{"DragCancelled",
                       [](SpinnerControl& s) {
                         s.Press();
                         s.Drag(-2);
                         s.Release(false);
                       },
                       {Spin(SPINNER_PRESSED, SPIN, 0, 5.0f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 4.5f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 4.0f),
                        Spin(SPINNER_RELEASED, SPIN, 0, 5.0f)},
                       5.0f,
                       "5.000"},
        SpinnerGesture{"DragStopsAtTheMinimum",
                       [](SpinnerControl& s) {
                         // Set without a report, so the press is the first message heard and
                         // carries 0.5.
                         s.SetValue(0.5f, 0);
                         s.Press();
                         // The first step reaches 0 and the second cannot go lower, yet it is
                         // still reported.
                         s.Drag(-2);
                         s.Release(true);
                       },
                       {Spin(SPINNER_PRESSED, SPIN, 0, 0.5f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 0.0f),
                        Spin(SPINNER_CHANGED, SPIN, 1, 0.0f),
                        Spin(SPINNER_RELEASED, SPIN, 1, 0.0f)},
                       0.0f,
                       "0.000"},
        SpinnerGesture{"TypedValue",
                       [](SpinnerControl& s) { EXPECT_TRUE(s.EnterText(" 2.5 ")); },
                       {Spin(SPINNER_CHANGED, SPIN, 0, 2.5f), Spin(EDIT_CONFIRMED, EDIT, 0, 2.5f)},
                       2.5f,
                       "2.500"},
        SpinnerGesture{"TypedValueBeyondTheMaximum",
                       [](SpinnerControl& s) { EXPECT_TRUE(s.EnterText("+50")); },
                       {Spin(SPINNER_CHANGED, SPIN, 0, 10.0f), Spin(EDIT_CONFIRMED, EDIT, 0, 10.0f)},
                       10.0f,
                       "10.000"},
        SpinnerGesture{"TypedTextThatIsNoNumber",
                       [](SpinnerControl& s) {
                         // Text after the number, no text at all and an infinity are each refused
                         // whole: no message goes out, and both the value and the field stay as
                         // they were.
                         EXPECT_FALSE(s.EnterText("2.5x"));
                         EXPECT_FALSE(s.EnterText(""));
                         EXPECT_FALSE(s.EnterText("inf"));
                       },
                       {},
                       5.0f,
                       "5.000"},
        SpinnerGesture{"DragOrReleaseWithoutPress",
                       [](SpinnerControl& s) {
                         EXPECT_FALSE(s.Drag(1));
                         EXPECT_FALSE(s.Release(true));
                       },
                       {},
                       5.0f,
                       "5.000"}),
    CaseName());

TEST_F(ControlsTest, APageThatReleasesTheSpinnerMidDragEndsTheDrag) {
  SpinnerControl& s = Spinner(5.0f);
  s.Press();
  // The page gives the spinner back from inside the control's own report. The member is set to
  // null so that TearDown does not release it again.
  onMessage = [this](UINT message) {
    if (message == SPINNER_CHANGED) {
      ReleaseISpinner(spinner);
      spinner = nullptr;
    }
  };
  // Asks for four steps, but the control is gone after the first one's report, so the loop must
  // stop there. From here on the reference s is dead, which is why the check below goes through
  // Find.
  s.Drag(4);
  EXPECT_EQ(heard.size(), 2u) << "the press and one step";
  EXPECT_EQ(SpinnerControl::Find(GetDlgItem(page, SPIN)), nullptr);
}

struct SwatchGesture {
  std::string name;
  std::function<void(ColorSwatchControl&)> act;
  std::vector<Heard> expected;
  DWORD finalColor;
};

class SwatchGestures : public ControlsTest,
                       public ::testing::WithParamInterface<SwatchGesture> {};

TEST_P(SwatchGestures, SendThePageTheControlsMessages) {
  const SwatchGesture& g = GetParam();
  ColorSwatchControl& s = Swatch(0x000000FF);
  g.act(s);
  EXPECT_EQ(heard, g.expected);
  EXPECT_EQ(s.GetColor(), g.finalColor);
  EXPECT_FALSE(s.Pressed());
}

constexpr DWORD RED = 0x000000FF, A = 0x00102030, B = 0x00405060, C = 0x00708090;

// Pick reports flag 0, a change still under way, and CompletePick reports flag 1. CompletePick
// also works without a press and then sends its one message alone. A release carries 1 when the
// color is kept and 0 when it is cancelled.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwatchGestures,
    ::testing::Values(
        SwatchGesture{"PickKept",
                      [](ColorSwatchControl& s) {
                        s.Press();
                        s.Pick(A);
                        s.Pick(B);
                        s.CompletePick(C);
                        s.Release(true);
                      },
                      {Sw(SWATCH_PRESSED, 0, RED),
                       Sw(SWATCH_CHANGED, 0, A),
                       Sw(SWATCH_CHANGED, 0, B),
                       Sw(SWATCH_CHANGED, 1, C),
                       Sw(SWATCH_RELEASED, 1, C)},
                      C},
        SwatchGesture{"PickCancelled",
                      [](ColorSwatchControl& s) {
                        s.Press();
                        s.Pick(A);
                        // Goes back to the color held at the press, before the page hears of it:
                        // the release message already shows RED, not A.
                        s.Release(false);
                      },
                      {Sw(SWATCH_PRESSED, 0, RED),
                       Sw(SWATCH_CHANGED, 0, A),
                       Sw(SWATCH_RELEASED, 0, RED)},
                      RED},
        // A complete change is done by then, so the cancel goes back to it.
        SwatchGesture{"CancelAfterACompletePick",
                      [](ColorSwatchControl& s) {
                        s.Press();
                        s.CompletePick(B);
                        s.Pick(C);
                        s.Release(false);
                      },
                      {Sw(SWATCH_PRESSED, 0, RED),
                       Sw(SWATCH_CHANGED, 1, B),
                       Sw(SWATCH_CHANGED, 0, C),
                       Sw(SWATCH_RELEASED, 0, B)},
                      B},
        SwatchGesture{"CompletePickWithoutPress",
                      [](ColorSwatchControl& s) { s.CompletePick(A); },
                      {Sw(SWATCH_CHANGED, 1, A)},
                      A},
        SwatchGesture{"SetColorReportsOnlyWhenAsked",
                      [](ColorSwatchControl& s) {
                        s.SetColor(A, 0);
                        // A reported SetColor counts as a complete change and carries flag 1,
                        // unlike the spinner's SetValue, whose report carries 0.
                        s.SetColor(B, 1);
                        EXPECT_FALSE(s.Release(true));
                      },
                      {Sw(SWATCH_CHANGED, 1, B)},
                      B}),
    CaseName());

TEST_F(ControlsTest, SwatchKeepsACopyOfItsNameAndItsActivation) {
  char name[] = "High";
  swatch = GetIColorSwatch(GetDlgItem(page, SWATCH), 0x00B233CC, name);
  // Overwrites the caller's buffer in place with a word of the same length. A swatch that had kept
  // the pointer would now be called "Gone".
  std::strcpy(name, "Gone");
  ColorSwatchControl* s = ColorSwatchControl::Find(GetDlgItem(page, SWATCH));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Name(), "High");
  EXPECT_EQ(swatch->GetColor(), 0x00B233CCu);
  EXPECT_TRUE(s->Active());
  swatch->Activate(0);
  EXPECT_FALSE(s->Active());
  swatch->Activate(1);
  EXPECT_TRUE(s->Active());
}

namespace {
// Implements the interface but was not made by the host. The test puts it on the stack, so a
// release that tried to delete it would corrupt memory.
class ForeignSpinner : public ISpinnerControl {
 public:
  float GetFloatValue() override { return 7.0f; }
  void SetValue(float, int) override {}
  void SetScale(float) override {}
};
}  // namespace

TEST_F(ControlsTest, ReleaseFreesOnlyTheHostsOwnControlsOnce) {
  Spinner();
  Swatch();
  EXPECT_EQ(SpinnerControl::LiveCount(), spinnersBefore + 1);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), swatchesBefore + 1);
  ForeignSpinner foreign;
  ReleaseISpinner(&foreign);
  ReleaseISpinner(nullptr);
  ReleaseIColorSwatch(nullptr);
  EXPECT_EQ(SpinnerControl::LiveCount(), spinnersBefore + 1);
  ReleaseISpinner(spinner);
  ReleaseISpinner(spinner);  // a second release finds nothing
  ReleaseIColorSwatch(swatch);
  // TearDown releases both members once more, so they are set to null, for which a release does
  // nothing.
  spinner = nullptr;
  swatch = nullptr;
  EXPECT_EQ(SpinnerControl::LiveCount(), spinnersBefore);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), swatchesBefore);
}
