// How far an animation has got, counted for the longest range of frames.
#include "app/output/progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "app/options/texture_edits.h"

using namespace lumatide_host;

namespace {
// Rewinding first is required: C allows no read straight after a write on one stream without
// repositioning.
std::string Printed(std::FILE* file) {
  std::string text;
  std::rewind(file);
  // c is an int so that a byte of 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(Progress, CountsEveryFrameOfTheWholeRangeOfInt) {
  const FrameRange all{INT_MIN, INT_MAX};
  // INT_MAX - INT_MIN + 1 is 2^32, one more than a 32-bit unsigned count can hold.
  EXPECT_EQ(all.Count(), 4294967296);
  std::FILE* bar = std::tmpfile();
  ASSERT_NE(bar, nullptr);
  Progress progress(all.Count(), Progress::Style::BAR, bar);
  progress.Start();
  progress.FrameDone(INT_MIN, "x.png");
  const std::string text = Printed(bar);
  std::fclose(bar);
  EXPECT_NE(text.find("] 0/4294967296 frames"), std::string::npos) << text;
  EXPECT_NE(text.find("] 1/4294967296 frames"), std::string::npos) << text;
}

TEST(Progress, ALineNamesTheFrameAndItsPlaceInTheWholeRange) {
  std::FILE* lines = std::tmpfile();
  ASSERT_NE(lines, nullptr);
  // Both ends count: 2000000000 - (-2000000000) + 1 = 4000000001. Start is not called, so the text
  // compared is FrameDone's line alone.
  Progress progress(FrameRange{-2000000000, 2000000000}.Count(), Progress::Style::LINES, lines);
  progress.FrameDone(-2000000000, "x.png");
  const std::string text = Printed(lines);
  std::fclose(lines);
  EXPECT_EQ(text, "frame -2000000000 (1 of 4000000001): x.png\n");
}
}  // namespace
