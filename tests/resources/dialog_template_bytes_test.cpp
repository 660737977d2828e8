// The one writer of dialog templates, byte for byte, for the fields the plug-in's page does
// not use but the tests' pages do: a title, no font, an ordinal text and creation data. The
// page itself is compared with a resource compiler's output elsewhere.
#include "resources/generator/dialog_template_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
TEST(DialogTemplateBytes, WritesEveryFieldInTheStandardLayout) {
  const DialogHeaderRow header = {.id = 1,
                                  .language = 1033,
                                  .style = WS_CHILD,
                                  .x = 1,
                                  .y = 2,
                                  .width = 3,
                                  .height = 4,
                                  .fontPoints = 8,
                                  .fontName = "ignored without DS_SETFONT",
                                  .title = "T"};
  const std::uint8_t data[] = {0xAB};
  const DialogControlRow controls[] = {
      {0x0102, Ordinal(STATIC_CLASS_ATOM), Ordinal(110), 5, 6, 7, 8, WS_CHILD | WS_VISIBLE, data}};
  const std::vector<std::uint8_t> expected = {
      0x00, 0x00, 0x00, 0x40,                          // style
      0x00, 0x00, 0x00, 0x00,                          // extended style
      0x01, 0x00,                                      // one item
      0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,  // x, y, width, height
      0x00, 0x00,                                      // no menu
      0x00, 0x00,                                      // the default class
      0x54, 0x00, 0x00, 0x00,                          // "T"
      0x00, 0x00,                                      // to the item's DWORD boundary
      0x00, 0x00, 0x00, 0x50,                          // item style
      0x00, 0x00, 0x00, 0x00,                          // item extended style
      0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00,  // x, y, width, height
      0x02, 0x01,                                      // id
      0xFF, 0xFF, 0x82, 0x00,                          // the static class atom
      0xFF, 0xFF, 0x6E, 0x00,                          // text: resource 110
      0x01, 0x00, 0xAB,                                // one byte of creation data
  };
  EXPECT_EQ(DialogTemplateBytes(header, controls), expected);
}
}  // namespace
