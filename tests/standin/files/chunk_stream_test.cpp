// The stand-in's save and load streams: nesting, lengths, short reads at a chunk's end, and
// every header and read held inside its chunk and the chunk's parents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "support/case_name.h"

using namespace standin;

namespace {
std::vector<std::uint8_t> Nested() {
  ChunkWriter w;
  w.BeginChunk(0x0A01);
  WriteU32(&w, 0x11223344);
  w.BeginChunk(0x0B02);
  WriteBytes(&w, "xyz", 3);
  w.EndChunk();
  w.EndChunk();
  w.BeginChunk(0x0C03);
  w.EndChunk();
  EXPECT_EQ(w.OpenChunks(), 0);
  EXPECT_FALSE(w.Failed());
  return w.Bytes();
}

TEST(ChunkStreamTest, ChunksAreAHeaderOfIdAndLengthThenTheContent) {
  const std::vector<std::uint8_t> expected = {0x01, 0x0A, 13,   0,    0, 0,  // 0x0A01, 4 + 9 bytes
                                              0x44, 0x33, 0x22, 0x11,        // little-endian u32
                                              0x02, 0x0B, 3,    0,    0, 0,
                                              'x',  'y',  'z',                // nested 0x0B02
                                              0x03, 0x0C, 0,    0,    0, 0};  // empty 0x0C03
  EXPECT_EQ(Nested(), expected);
}

TEST(ChunkStreamTest, ReaderWalksNestedChunksAndCloseSkipsWhatWasNotRead) {
  const auto bytes = Nested();
  ChunkReader r(bytes);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  EXPECT_EQ(r.CurrentChunkId(), 0x0A01);
  EXPECT_EQ(r.ChunkOffset(), 0u);
  std::uint32_t value = 0;
  ASSERT_EQ(ReadU32(&r, value), IO_OK);
  EXPECT_EQ(value, 0x11223344u);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  EXPECT_EQ(r.CurrentChunkId(), 0x0B02);
  EXPECT_EQ(r.Depth(), 2);
  // A read meets the chunk's end: short, then nothing left.
  char text[8] = {};
  std::size_t read = 0;
  EXPECT_EQ(r.Read(text, sizeof text, &read), IO_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(std::string(text, 3), "xyz");
  EXPECT_EQ(r.Read(text, sizeof text, &read), IO_END);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(r.OpenChunk(), IO_END);  // nothing nested left in 0x0B02
  EXPECT_EQ(r.CloseChunk(), IO_OK);
  EXPECT_EQ(r.OpenChunk(), IO_END);  // nor in 0x0A01
  EXPECT_EQ(r.CloseChunk(), IO_OK);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  EXPECT_EQ(r.CurrentChunkId(), 0x0C03);
  EXPECT_EQ(r.CloseChunk(), IO_OK);
  EXPECT_EQ(r.OpenChunk(), IO_END);
  EXPECT_FALSE(r.Failed());

  // Closing at once moves past everything inside, read or not.
  ChunkReader skip(bytes);
  ASSERT_EQ(skip.OpenChunk(), IO_OK);
  ASSERT_EQ(skip.CloseChunk(), IO_OK);
  EXPECT_EQ(skip.Offset(), 19u);
}

TEST(ChunkStreamTest, PlainValuesRoundTripBitForBit) {
  ChunkWriter w;
  const float nan = std::bit_cast<float>(0x7FC01234u);
  EXPECT_TRUE(WriteF32(&w, nan) && WriteF32(&w, -0.0f) && WriteI32(&w, -2) && WriteU8(&w, 0xFE));
  ChunkReader r(w.Bytes());
  float a = 0, b = 0;
  std::int32_t i = 0;
  std::uint8_t u = 0;
  ASSERT_EQ(ReadF32(&r, a), IO_OK);
  ASSERT_EQ(ReadF32(&r, b), IO_OK);
  ASSERT_EQ(ReadI32(&r, i), IO_OK);
  ASSERT_EQ(ReadU8(&r, u), IO_OK);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a), 0x7FC01234u);
  EXPECT_TRUE(std::signbit(b));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0xFE);
  EXPECT_EQ(ReadU8(&r, u), IO_ERROR);  // nothing left: a value cut short
}

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int opensBeforeFault;  // chunks that open properly first
  std::size_t offset;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadChunkTest : public ::testing::TestWithParam<BadCase> {};

// The reader refuses the header, remembers where, and skips the rest of the level so that a
// loop over chunks ends.
TEST_P(BadChunkTest, FaultIsKeptWithItsOffset) {
  const BadCase& c = GetParam();
  ChunkReader r(c.bytes);
  for (int i = 0; i < c.opensBeforeFault; ++i) ASSERT_EQ(r.OpenChunk(), IO_OK);
  EXPECT_EQ(r.OpenChunk(), IO_ERROR);
  EXPECT_EQ(r.OpenChunk(), IO_END);
  ASSERT_TRUE(r.Failed());
  EXPECT_EQ(r.ErrorOffset(), c.offset);
  EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, BadChunkTest,
    ::testing::Values(
        BadCase{"HeaderCutShort", {0x01, 0x00, 0x05}, 0, 0, "cut short by the end of the file"},
        BadCase{"LengthPastTheFile",
                {0x01, 0x00, 0x05, 0, 0, 0, 1, 2},
                0,
                0,
                "claims 5 bytes, past the end of the file at byte 8"},
        BadCase{"HugeLength", {0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, "claims 4294967295"},
        // The outer chunk holds 7 bytes; the inner one claims 2 of the 1 left after its header.
        BadCase{"LengthPastTheParent",
                {0x01, 0x00, 7, 0, 0, 0, 0x02, 0x00, 2, 0, 0, 0, 'a', 'b', 'c'},
                1,
                6,
                "past the end of its parent chunk 0x0001 at byte 13"}),
    CaseName());

TEST(ChunkStreamTest, ReadsNeverCrossTheOpenChunkOrItsParents) {
  // 0x0001 holds 0x0002 (2 bytes) and 1 more byte; the file goes on after it.
  const std::vector<std::uint8_t> bytes = {0x01, 0, 9, 0,   0,   0,   0x02, 0,  2,
                                           0,    0, 0, 'a', 'b', 'c', 'd',  'e'};
  ChunkReader r(bytes);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  char buffer[16];
  std::size_t read = 0;
  EXPECT_EQ(r.Read(buffer, sizeof buffer, &read), IO_OK);
  EXPECT_EQ(read, 2u);
  ASSERT_EQ(r.CloseChunk(), IO_OK);
  EXPECT_EQ(r.Read(buffer, sizeof buffer, &read), IO_OK);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(buffer[0], 'c');
  EXPECT_EQ(r.Remaining(), 0u);
  ASSERT_EQ(r.CloseChunk(), IO_OK);
  EXPECT_EQ(r.Remaining(), 2u);
}

TEST(ChunkStreamTest, AFloorKeepsAHandedOutChunkFromBeingClosed) {
  const auto bytes = Nested();
  ChunkReader r(bytes);
  ASSERT_EQ(r.OpenChunk(), IO_OK);
  r.SetFloor(1);
  EXPECT_EQ(r.CloseChunk(), IO_ERROR);
  EXPECT_EQ(r.Depth(), 1);
  EXPECT_TRUE(r.Failed());
  r.SetFloor(0);
  r.CloseTo(0);
  EXPECT_EQ(r.Offset(), 19u);
}

TEST(ChunkStreamTest, WriterRefusesAnEndWithoutABeginning) {
  ChunkWriter w;
  w.EndChunk();
  EXPECT_TRUE(w.Failed());
  std::size_t written = 1;
  EXPECT_EQ(w.Write(nullptr, 0, &written), IO_OK);
  EXPECT_EQ(written, 0u);
}
}  // namespace
