/*
 * Checks the reader of binary dialog templates against pages made by the plug-in's own template
 * writer. A sample page is written to bytes, parsed, and compared field by field with the rows it
 * came from. Other tests then change those bytes at known offsets, cut them short or fill them at
 * random. Parse returns either a template or nothing with a reason in the error string, and the
 * tests hold it to that.
 */
#include "standin/windowing/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/standin/windowing/dialog_page.h"
#include "support/case_name.h"
#include "support/little_endian.h"

using namespace standin;

namespace {
// A page with the kinds of item a panel uses: atom classes, a named class, a title given as a
// resource ordinal, and creation data of odd length so the next item needs padding.
constexpr std::uint8_t CREATION_DATA[] = {1, 2, 3};

DialogPage SamplePage() {
  DialogPage t;
  t.header.x = 3;
  t.header.y = 4;
  t.header.width = 217;
  t.header.height = 186;
  t.header.title = "Page";
  t.controls = {{1132, BUTTON_CLASS, Named("Swap"), 12, 89, 28, 24, SHOWN | WS_TABSTOP},
                {1145, STATIC_CLASS, Ordinal(110), 6, 5, 205, 34, SHOWN | SS_BITMAP, CREATION_DATA},
                {1100, Named("SpinnerControl"), Named(""), 93, 145, 11, 10, SHOWN}};
  return t;
}

std::optional<DialogTemplate> Parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
  return DialogTemplate::Parse(bytes, error);
}
}  // namespace

TEST(DialogTemplate, ReadsHeaderFontAndEveryItemInOrder) {
  std::string error;
  const std::optional<DialogTemplate> t = Parse(SamplePage().Bytes(), error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->style, WS_CHILD | WS_VISIBLE | DS_SETFONT);
  EXPECT_EQ(t->extendedStyle, 0u);
  EXPECT_EQ((std::vector<int>{t->x, t->y, t->cx, t->cy}), (std::vector<int>{3, 4, 217, 186}));
  EXPECT_EQ(t->menu, TemplateName{});
  EXPECT_EQ(t->windowClass, TemplateName{});
  EXPECT_EQ(t->title, "Page");
  EXPECT_TRUE(t->hasFont);
  EXPECT_EQ(t->pointSize, 8);
  EXPECT_EQ(t->typeface, "MS Sans Serif");
  // Stops the test here on a wrong count, since the checks below index the items directly.
  ASSERT_EQ(t->items.size(), 3u);

  const DialogItemTemplate& swap = t->items[0];
  EXPECT_EQ(swap.style, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  EXPECT_EQ((std::vector<int>{swap.x, swap.y, swap.cx, swap.cy}),
            (std::vector<int>{12, 89, 28, 24}));
  EXPECT_EQ(swap.id, 1132);
  // A name is either text or an ordinal: for an atom class the text is empty and the number set,
  // for a named one the number is absent.
  EXPECT_EQ(swap.windowClass, (TemplateName{"", BUTTON_CLASS_ATOM}));
  EXPECT_EQ(swap.title, (TemplateName{"Swap", std::nullopt}));
  EXPECT_TRUE(swap.creationData.empty());

  const DialogItemTemplate& banner = t->items[1];
  EXPECT_EQ(banner.windowClass, (TemplateName{"", STATIC_CLASS_ATOM}));
  EXPECT_EQ(banner.title, (TemplateName{"", 110}));
  EXPECT_EQ(banner.creationData, (std::vector<std::uint8_t>{1, 2, 3}));

  // Read from the DWORD boundary after the odd-sized creation data.
  const DialogItemTemplate& spinner = t->items[2];
  EXPECT_EQ(spinner.id, 1100);
  EXPECT_EQ(spinner.windowClass, (TemplateName{"SpinnerControl", std::nullopt}));
  EXPECT_EQ(spinner.title, TemplateName{});
}

TEST(DialogTemplate, WithoutSetFontHasNoFontFields) {
  DialogPage t = SamplePage();
  // Drops DS_SETFONT, so the items follow the title with no point size or typeface between them. A
  // reader that still expected a font would take item bytes for it, which the last item's id would
  // show.
  t.header.style = WS_CHILD;
  std::string error;
  const std::optional<DialogTemplate> parsed = Parse(t.Bytes(), error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_FALSE(parsed->hasFont);
  EXPECT_EQ(parsed->typeface, "");
  ASSERT_EQ(parsed->items.size(), 3u);
  EXPECT_EQ(parsed->items[2].id, 1100);
}

TEST(DialogTemplate, TurnsUtf16TitlesIntoUtf8) {
  DialogPage t;
  // Three placeholder letters, so the three UTF-16 units written below replace them exactly and
  // the terminator after them stays.
  t.header.title = "abc";
  std::vector<std::uint8_t> bytes = t.Bytes();
  // The title starts after the 18-byte header and the two empty name fields.
  const std::uint16_t units[] = {0xD83D, 0xDE00, 0x00E9};  // a surrogate pair, then e-acute
  for (int i = 0; i < 3; ++i) PutWord(bytes, 22 + 2 * i, units[i]);
  std::string error;
  const std::optional<DialogTemplate> parsed = Parse(bytes, error);
  ASSERT_TRUE(parsed) << error;
  // The pair 0xD83D 0xDE00 is one character, U+1F600, and becomes four bytes; U+00E9 becomes two.
  // Converting the halves of the pair separately would give six bytes for the first character.
  EXPECT_EQ(parsed->title, "\xF0\x9F\x98\x80\xC3\xA9");
}

struct MalformedCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string reason;  // a part of the error
};

class MalformedTemplate : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTemplate, FailsWithAReason) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().bytes, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

std::vector<MalformedCase> MalformedCases() {
  const std::vector<std::uint8_t> page = SamplePage().Bytes();
  // Keeps the first n bytes; n must not be larger than the page.
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(page.begin(), page.begin() + n); };

  std::vector<std::uint8_t> moreItemsThanGiven = page;
  // Sets the low byte of the count word to 4 while the page holds three items, so the reader runs
  // out of bytes at the fourth. Errors number items from one.
  moreItemsThanGiven[8] = 4;  // the item count

  DialogPage unnamedClass = SamplePage();
  unnamedClass.controls[2].windowClass = Named("");

  std::vector<std::uint8_t> extended = page;
  // These four bytes replace the style at the very start, the place where an extended template has
  // its version and signature.
  const std::uint8_t signature[] = {0x01, 0x00, 0xFF, 0xFF};  // version 1, signature 0xFFFF
  std::copy(std::begin(signature), std::end(signature), extended.begin());

  std::vector<std::uint8_t> extraPastEnd = SamplePage().Bytes();
  // The last item has no creation data, so its count word ends the page, and dropping two bytes
  // removes just that word.
  extraPastEnd.resize(extraPastEnd.size() - 2);  // the last item's creation-data count word

  // The cuts follow the layout: 10 bytes end inside the 18-byte header, 24 leave the title, which
  // starts at 22, with its first letter and no terminator, and 36 leave the typeface, which starts
  // at 34, likewise with one letter.
  return {
      {"Empty", {}, "header"},
      {"HeaderCutShort", cut(10), "header"},
      {"TitleNotTerminated", cut(24), "header"},
      {"FontFaceCutShort", cut(36), "header"},
      {"MoreItemsThanGiven", moreItemsThanGiven, "item 4 of 4"},
      {"ItemWithoutClass", unnamedClass.Bytes(), "item 3 names no window class"},
      {"ExtendedTemplate", extended, "extended"},
      {"CreationDataCountMissing", extraPastEnd, "item 3 of 3"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTemplate, ::testing::ValuesIn(MalformedCases()),
                         CaseName());

TEST(DialogTemplate, EveryTruncationFailsCleanly) {
  const std::vector<std::uint8_t> page = SamplePage().Bytes();
  // Stops one byte short of the whole page. Even that prefix must fail, because the page's last
  // two bytes are a count word the reader needs.
  for (std::size_t n = 0; n < page.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Parse(std::vector<std::uint8_t>(page.begin(), page.begin() + n), error))
        << "prefix of " << n << " bytes";
  }
}

TEST(DialogTemplate, ArbitraryBytesNeverBreakTheReader) {
  std::mt19937 random(1038);
  const std::vector<std::uint8_t> page = SamplePage().Bytes();
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes = page;
    // Odd rounds are pure noise of 0 to 159 bytes. Even rounds overwrite up to four bytes of a
    // valid page, which gets past the header more often and so reaches the item code.
    if (round % 2) {
      bytes.resize(random() % 160);
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    } else {
      for (int flips = 0; flips < 4; ++flips) {
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
      }
    }
    std::string error;
    const std::optional<DialogTemplate> t = Parse(bytes, error);
    // Either outcome is allowed, since a changed coordinate still makes a valid template, but a
    // refusal must give its reason.
    EXPECT_TRUE(t || !error.empty());
  }
}
