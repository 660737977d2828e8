// The bytes a replacing file ends with are the bytes written, in order, whatever the sizes of
// the writes against its buffer's, and wherever a seek back overwrote some.
#include "standin/files/replacing_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/temp_folder.h"

using namespace standin;

namespace {
// Runs one parameterised test over lists of write sizes, most of them set relative to the buffer
// size of ReplacingFile. Each case builds the expected contents in a string beside the real
// writes, so the two must change together. The order is Open, the writes, an optional Seek with
// one more write, then Commit, and only then is the file read back.
constexpr std::size_t BUFFER = ReplacingFile::BUFFER_SIZE;

struct Writes {
  const char* name;
  std::vector<std::size_t> sizes;  // one write each, of distinct bytes
  // Since 0 stands for no rewrite, a case cannot ask for one at the very start of the file.
  std::size_t seekTo = 0;          // where the last write goes again, if not 0
};

void PrintTo(const Writes& w, std::ostream* os) { *os << w.name; }

class ReplacingFileWrites : public ::testing::TestWithParam<Writes> {};

TEST_P(ReplacingFileWrites, TheFileHoldsTheBytesInOrder) {
  const Writes& w = GetParam();
  TempFolder folder;
  ReplacingFile file((folder / "out.bin").string());
  std::string error;
  ASSERT_TRUE(file.Open(error)) << error;
  std::string expected;
  std::string last;
  for (std::size_t i = 0; i < w.sizes.size(); ++i) {
    last.assign(w.sizes[i], static_cast<char>('a' + i % 26));
    // Every 997th byte becomes a counter, so a long write is not one repeated letter and a
    // misplaced block shows: byte 0 holds 0, byte 997 holds 1, byte 1994 holds 2.
    for (std::size_t k = 0; k < last.size(); k += 997) last[k] = static_cast<char>(k / 997);
    ASSERT_TRUE(file.Write(last.data(), last.size())) << file.Error();
    expected += last;
    EXPECT_EQ(file.Position(), expected.size()) << "after write " << i;
  }
  if (w.seekTo != 0) {
    ASSERT_TRUE(file.Seek(w.seekTo)) << file.Error();
    ASSERT_TRUE(file.Write(last.data(), last.size())) << file.Error();
    // std::string::replace throws if its position is past the end, so the string grows first, with
    // zero bytes.
    if (expected.size() < w.seekTo + last.size()) expected.resize(w.seekTo + last.size());
    expected.replace(w.seekTo, last.size(), last);
    EXPECT_EQ(file.Position(), w.seekTo + last.size());
  }
  ASSERT_TRUE(file.Commit(error)) << error;
  const std::string written = folder.Read("out.bin");
  ASSERT_EQ(written.size(), expected.size());
  // Comparing to a bool keeps a failure from printing both contents, which run to several buffers.
  EXPECT_TRUE(written == expected) << "the file's bytes differ from those written";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReplacingFileWrites,
    ::testing::Values(Writes{"small_ones", {1, 7, 300}},
                      Writes{"filling_the_buffer_exactly", {BUFFER - 5, 5, 1}},
                      Writes{"one_past_the_buffer", {BUFFER - 5, 6}},
                      Writes{"as_large_as_the_buffer", {BUFFER, BUFFER}},
                      Writes{"large_after_small", {10, 3 * BUFFER + 17, 4}},
                      Writes{"large_ones_in_a_row", {5 * BUFFER, 2 * BUFFER + 1, 9}},
                      Writes{"large_written_again_over_the_start", {3, 2 * BUFFER, 5}, 1},
                      Writes{"small_written_again_inside_a_large",
                             {2 * BUFFER, 100},
                             BUFFER + 11}),
    CaseName());
}  // namespace
