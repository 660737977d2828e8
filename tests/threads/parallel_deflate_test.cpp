// A zlib stream deflated in pieces on several threads: zlib inflates it, Adler-32 and all, to
// the pieces joined; its bytes do not depend on the threads; a failure stops it at once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "standin/images/parallel_deflate.h"

using namespace standin;

namespace {
using Bytes = ParallelDeflate::Bytes;

// Bytes that compress (a picture-like ramp), or not (noise), seeded by where they go.
Bytes Content(std::size_t size, bool noise, unsigned seed) {
  Bytes bytes(size);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < size; ++i) {
    // The ramp at i = 23 is 3 + 3 = 6, and it wraps at 256 through the cast. The seed matters to
    // the noise alone, and mt19937 gives the same sequence for it on every run.
    bytes[i] = noise ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(i / 7 + i % 5);
  }
  return bytes;
}

Bytes Inflate(const Bytes& stream, std::string& error) {
  z_stream z{};
  inflateInit(&z);
  Bytes out(1 << 16), all;
  z.next_in = const_cast<std::uint8_t*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  int result = Z_OK;
  // The whole input is offered at once and drained 64 KiB at a time. A stream that ends early
  // makes inflate return Z_BUF_ERROR once it can get no further, so the loop ends there too.
  while (result == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    result = inflate(&z, Z_NO_FLUSH);
    all.insert(all.end(), out.data(), out.data() + (out.size() - z.avail_out));
  }
  // Z_STREAM_END comes only after the Adler-32 has matched. A truncated stream leaves z.msg null,
  // hence the words of our own.
  if (result != Z_STREAM_END) error = z.msg ? z.msg : "cut short";
  if (result == Z_STREAM_END && z.avail_in != 0) error = "bytes after the stream's end";
  inflateEnd(&z);
  return all;
}

// The outcome of one run: added stays true only while each Add has returned true.
struct Deflated {
  bool added = true, finished = false;
  std::string error;
  Bytes stream;
  int calls = 0, late = 0;  // to the sink; after it refused
};

// Deflates the pieces in order into memory; the sink refuses its call number refuseAt, counted
// from 0, or none when that is negative.
Deflated Deflate(const std::vector<Bytes>& pieces, int level, int threads, int refuseAt = -1) {
  Deflated run;
  ParallelDeflate deflate(level, Z_FILTERED, threads, 3, [&](const std::uint8_t* d, std::size_t n) {
    // Tested before the count goes up. With refuseAt 1, call 0 is taken, call 1 is refused, and a
    // further call would find calls at 2 and count as late.
    if (refuseAt >= 0 && run.calls > refuseAt) ++run.late;
    if (run.calls++ == refuseAt) return false;
    run.stream.insert(run.stream.end(), d, d + n);
    return true;
  });
  for (const Bytes& piece : pieces) {
    // After an Add that returns false no further piece is offered. The lambda holds its own copy
    // of the piece, whichever thread runs it.
    run.added = run.added && deflate.Add([piece](Bytes& bytes) { bytes = piece; });
  }
  run.finished = deflate.Finish();
  run.error = deflate.Error();
  return run;
}

struct Layout {
  const char* name;
  std::vector<std::size_t> sizes;
  bool noise;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class ParallelDeflateLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(ParallelDeflateLayout, InflatesToThePiecesJoinedWithTheSameBytesOnAnyThreads) {
  std::vector<Bytes> pieces;
  Bytes joined;
  for (std::size_t size : GetParam().sizes) {
    // The seed is the count before this piece is added: 0 for the first, then 1, so noise pieces
    // differ from each other.
    pieces.push_back(Content(size, GetParam().noise, static_cast<unsigned>(pieces.size())));
    joined.insert(joined.end(), pieces.back().begin(), pieces.back().end());
  }
  for (int level : {0, 1, 6, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The single-threaded stream is the reference. Only it is inflated, as the others have to
    // equal it byte for byte.
    const Deflated one = Deflate(pieces, level, 1);
    ASSERT_TRUE(one.added && one.finished) << one.error;
    std::string error;
    EXPECT_TRUE(Inflate(one.stream, error) == joined) << "inflated to something else";
    EXPECT_EQ(error, "");
    for (int threads : {2, 5}) {
      const Deflated many = Deflate(pieces, level, threads);
      ASSERT_TRUE(many.added && many.finished) << many.error;
      EXPECT_TRUE(many.stream == one.stream) << threads << " threads";
    }
  }
}

// "none" never calls Add, while "one_empty" adds a piece of no bytes. A stored deflate block holds
// at most 65535 bytes, so the odd sizes include exactly that, one more, and one more than twice
// that.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ParallelDeflateLayout,
    ::testing::Values(Layout{"none", {}, false}, Layout{"one_empty", {0}, false},
                      Layout{"one_byte", {1}, false},
                      Layout{"empty_among_others", {5, 0, 70000}, false},
                      // Past the 32 KiB window, and more pieces than may be pending at once.
                      Layout{"ramp_many", std::vector<std::size_t>(12, 40000), false},
                      Layout{"noise_many", std::vector<std::size_t>(9, 33000), true},
                      Layout{"odd_sizes", {1, 65535, 2, 65536, 3, 131071}, true}),
    [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

// The level's class in the header is what zlib itself writes there.
TEST(ParallelDeflate, TheHeaderIsZlibsOwnForEachLevel) {
  const Bytes text = Content(1000, false, 0);
  for (int level = 0; level <= 9; ++level) {
    Bytes own(compressBound(text.size()));
    uLongf size = own.size();
    ASSERT_EQ(compress2(own.data(), &size, text.data(), text.size(), level), Z_OK);
    const Deflated run = Deflate({text}, level, 2);
    ASSERT_TRUE(run.finished);
    // Only the two header bytes are compared, as the compressed data may rightly differ. The
    // second holds the level's class and a check that makes the pair a multiple of 31: level 6
    // gives 0x78 0x9C, or 30876 = 31 * 996.
    EXPECT_EQ(run.stream[0], own[0]) << "level " << level;
    EXPECT_EQ(run.stream[1], own[1]) << "level " << level;
  }
}

TEST(ParallelDeflate, ASinkThatRefusesStopsTheStreamAndIsNotCalledAgain) {
  const std::vector<Bytes> pieces(8, Content(20000, true, 1));
  for (int threads : {1, 4}) {
    for (int refuseAt : {0, 1, 5}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, refused at call " +
                   std::to_string(refuseAt));
      const Deflated run = Deflate(pieces, 6, threads, refuseAt);
      EXPECT_FALSE(run.finished);
      EXPECT_EQ(run.error, "") << "the sink knows why";
      // Refused at call 5, the sink has been called six times, 0 to 5.
      EXPECT_EQ(run.calls, refuseAt + 1);
      EXPECT_EQ(run.late, 0);
    }
  }
}

TEST(ParallelDeflate, APieceThatRunsOutOfMemoryFailsTheStream) {
  for (int threads : {1, 3}) {
    Bytes stream;
    ParallelDeflate deflate(6, Z_DEFAULT_STRATEGY, threads, 2,
                            [&](const std::uint8_t* d, std::size_t n) {
                              stream.insert(stream.end(), d, d + n);
                              return true;
                            });
    EXPECT_TRUE(deflate.Add([](Bytes& bytes) { bytes.assign(100, 1); }));
    // What this Add and the later ones return is left unchecked; the failure has to show in Finish
    // and Error.
    deflate.Add([](Bytes&) { throw std::bad_alloc(); });
    for (int i = 0; i < 4; ++i) deflate.Add([](Bytes& bytes) { bytes.assign(100, 2); });
    EXPECT_FALSE(deflate.Finish()) << threads << " threads";
    EXPECT_EQ(deflate.Error(), "out of memory for compression");
    std::string error;
    // Whatever reached the sink before the failure, even nothing at all, must fail to inflate as a
    // complete stream.
    Inflate(stream, error);
    EXPECT_NE(error, "") << "what was written does not pass for a whole stream";
  }
}
}  // namespace
