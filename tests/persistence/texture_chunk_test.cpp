// The texture's own section: one chunk 0x4000 around the material base, and a load loop that
// skips other chunks and stops at the first failing base load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "support/case_name.h"
#include "support/texture_fixture.h"

using namespace standin;

using ::testing::_;
using ::testing::ElementsAreArray;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

namespace {
// Holds no bytes: it only checks calls. The tests wrap it in StrictMock, so a call without a
// matching expectation fails them.
class MockSave : public ISave {
 public:
  MOCK_METHOD(void, BeginChunk, (std::uint16_t), (override));
  MOCK_METHOD(void, EndChunk, (), (override));
  MOCK_METHOD(IOResult, Write, (const void*, std::size_t, std::size_t*), (override));
};

// Serves a real section and logs every call with its result, so a test can read the order.
class MockLoad : public ILoad {
 public:
  // reader is built on the member bytes, not on the argument, which has been moved from. Members
  // are initialised in the order they are declared, so bytes has to stay declared before reader.
  explicit MockLoad(std::vector<std::uint8_t> section) : bytes(std::move(section)), reader(bytes) {
    // ON_CALL gives a method its default behaviour without expecting a call; the order is judged
    // afterwards from log.
    ON_CALL(*this, OpenChunk()).WillByDefault([this] {
      const IOResult r = reader.OpenChunk();
      log.push_back("open " + std::to_string(r));
      return r;
    });
    ON_CALL(*this, CurrentChunkId()).WillByDefault([this] {
      const std::uint16_t id = reader.CurrentChunkId();
      char text[16];
      std::snprintf(text, sizeof text, "id %04X", id);
      log.push_back(text);
      return id;
    });
    ON_CALL(*this, CloseChunk()).WillByDefault([this] {
      log.push_back("close");
      return reader.CloseChunk();
    });
    ON_CALL(*this, Read(_, _, _)).WillByDefault([this](void* d, std::size_t n, std::size_t* r) {
      const IOResult result = reader.Read(d, n, r);
      // Logs the count that arrived, not the one asked for, so a 4-byte value cut to 2 shows as
      // "read 2".
      log.push_back("read " + std::to_string(*r));
      return result;
    });
  }
  MOCK_METHOD(IOResult, OpenChunk, (), (override));
  MOCK_METHOD(std::uint16_t, CurrentChunkId, (), (override));
  MOCK_METHOD(IOResult, CloseChunk, (), (override));
  MOCK_METHOD(IOResult, Read, (void*, std::size_t, std::size_t*), (override));

  std::vector<std::uint8_t> bytes;
  ChunkReader reader;
  std::vector<std::string> log;
};

TEST_F(TextureTest, SaveWritesOneChunkHoldingExactlyTheMaterialBase) {
  texture->SetName("Tide");
  texture->SetGBufferId(3);
  ChunkWriter base;
  // The qualified name bypasses the texture's override and saves the base part alone, which gives
  // the content expected inside the chunk.
  ASSERT_EQ(texture->MtlBase::Save(&base), IO_OK);

  ChunkWriter w;
  EXPECT_EQ(texture->Save(&w), IO_OK);
  EXPECT_EQ(w.OpenChunks(), 0);
  // A chunk header: id 0x4000 lowest byte first, then a 4-byte length. Only the lowest length byte
  // is filled in below, so the comparison holds for a base section of up to 255 bytes.
  std::vector<std::uint8_t> expected = {0x00, 0x40, 0, 0, 0, 0};
  expected[2] = static_cast<std::uint8_t>(base.Bytes().size());
  expected.insert(expected.end(), base.Bytes().begin(), base.Bytes().end());
  EXPECT_EQ(w.Bytes(), expected);
}

TEST_F(TextureTest, SaveCallsInOrderWithTheChunkClosedLast) {
  StrictMock<MockSave> save;
  // From here on the expectations have to be met in the order they are written.
  InSequence order;
  EXPECT_CALL(save, BeginChunk(BASE_HEADER_CHUNK));
  EXPECT_CALL(save, BeginChunk(_));  // the base's own sub-chunks
  EXPECT_CALL(save, Write(_, _, _)).WillOnce([](const void*, std::size_t n, std::size_t* w) {
    *w = n;
    return IO_OK;
  });
  EXPECT_CALL(save, EndChunk());
  EXPECT_CALL(save, BeginChunk(_));
  EXPECT_CALL(save, Write(_, 4, _)).WillOnce([](const void*, std::size_t n, std::size_t* w) {
    *w = n;
    return IO_OK;
  });
  // The first call ends the base's second sub-chunk, the second ends the texture's own chunk.
  EXPECT_CALL(save, EndChunk()).Times(2);
  EXPECT_EQ(texture->Save(&save), IO_OK);
}

TEST_F(TextureTest, FailingBaseSaveReturnsItsCodeAndLeavesTheChunkOpen) {
  StrictMock<MockSave> save;
  // Set outside the sequence, so failing writes may come at any point and in any number while the
  // chunk calls keep their order.
  EXPECT_CALL(save, Write(_, _, _)).WillRepeatedly(Return(IO_ERROR));
  {
    InSequence order;
    EXPECT_CALL(save, BeginChunk(BASE_HEADER_CHUNK));
    // The base closes its own two sub-chunks; the texture's chunk gets no end.
    EXPECT_CALL(save, BeginChunk(_));
    EXPECT_CALL(save, EndChunk());
    EXPECT_CALL(save, BeginChunk(_));
    // The last call allowed: with both EndChunk expectations used up, a third call would fail the
    // test.
    EXPECT_CALL(save, EndChunk());
  }
  EXPECT_EQ(texture->Save(&save), IO_ERROR);
}

// A section of chunks; a base chunk holds a G-buffer id, or a value cut short.
std::vector<std::uint8_t> Section(const std::vector<std::pair<std::uint16_t, int>>& chunks) {
  ChunkWriter w;
  for (auto [id, gBuffer] : chunks) {
    w.BeginChunk(id);
    if (id == BASE_HEADER_CHUNK) {
      w.BeginChunk(0x0002);  // the base's G-buffer chunk
      if (gBuffer >= 0) {
        WriteI32(&w, gBuffer);
      } else {
        // A negative id asks for damage: two bytes where the base reads four.
        WriteBytes(&w, "\1\2", 2);
      }
      w.EndChunk();
    } else {
      // Content the texture has to step over: in the expected calls for 0x1234 a close follows the
      // id with no read between.
      WriteBytes(&w, "unread", 6);
    }
    w.EndChunk();
  }
  return w.Bytes();
}

struct LoadCase {
  const char* name;
  std::vector<std::pair<std::uint16_t, int>> chunks;
  IOResult result;
  int gBuffer;  // the id the base loaded last
  // The complete log, since ElementsAreArray also compares the length: an extra call fails as a
  // missing one does.
  std::vector<std::string> calls;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class TextureLoadTest : public TextureTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TextureLoadTest, CallsInOrder) {
  const LoadCase& c = GetParam();
  testing::NiceMock<MockLoad> load(Section(c.chunks));
  EXPECT_EQ(texture->Load(&load), c.result);
  EXPECT_THAT(load.log, ElementsAreArray(c.calls));
  EXPECT_EQ(texture->GetGBufferId(), c.gBuffer);
}

using Calls = std::vector<std::string>;
// One base load: open, id, read, close, and the end of its chunk.
const Calls BASE_LOAD = {"open 0", "id 0002", "read 4", "close", "open 1"};

// Flattens the parts into one list, so that a row can insert BASE_LOAD between the texture's own
// calls.
Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// In TwoBaseChunks the second id, 9, replaces 5. In FirstBaseLoadFails the short read ends the
// load: both open chunks are closed, the second base chunk is never opened and the id stays 0.
INSTANTIATE_TEST_SUITE_P(
    Sections, TextureLoadTest,
    ::testing::Values(LoadCase{"BaseThenAnother",
                               {{0x4000, 5}, {0x1234, 0}},
                               IO_OK,
                               5,
                               Join({{"open 0", "id 4000"},
                                     BASE_LOAD,
                                     {"close", "open 0", "id 1234", "close", "open 1"}})},
                      LoadCase{"NoChunk", {}, IO_OK, 0, {"open 1"}},
                      LoadCase{"TwoBaseChunks",
                               {{0x4000, 5}, {0x4000, 9}},
                               IO_OK,
                               9,
                               Join({{"open 0", "id 4000"},
                                     BASE_LOAD,
                                     {"close", "open 0", "id 4000"},
                                     BASE_LOAD,
                                     {"close", "open 1"}})},
                      LoadCase{
                          "FirstBaseLoadFails",
                          {{0x4000, -1}, {0x4000, 9}},
                          IO_ERROR,
                          0,
                          {"open 0", "id 4000", "open 0", "id 0002", "read 2", "close", "close"}}),
    CaseName());

TEST_F(TextureTest, LoadedTextureKeepsItsDefaultsUntilTheFirstRefresh) {
  // What a host does when loading: the base chunk, then a restored block in reference 1.
  ChunkWriter w;
  texture->Save(&w);
  IParamBlock* restored = CreateParameterBlock(PARAM_DESCRIPTORS, PARAM_COUNT, PARAM_BLOCK_VERSION);
  restored->SetValue(PARAM_UX_ITER, 0, 0.5f);
  Color high(0.1f, 0.2f, 0.3f);
  restored->SetValue(PARAM_HIGH, 0, high);
  auto* loaded = new Lumatide;
  ChunkReader r(w.Bytes());
  ASSERT_EQ(loaded->Load(&r), IO_OK);
  loaded->ReplaceReference(1, restored, 1);
  // Attaching the block does not copy its values: the texture's cached fields keep their defaults
  // although the block already holds 0.5.
  EXPECT_EQ(loaded->uxIter, LUMATIDE_PARAMS[PARAM_UX_ITER].defaultValue);
  EXPECT_EQ(loaded->inputColor[0], LUMATIDE_PARAMS[PARAM_HIGH].defaultColor);
  Interval valid = FOREVER;
  // This call brings the block's values at time 0 into the cached fields. They arrive unchanged,
  // so the checks below can compare floats exactly.
  loaded->UpdateCache(0, valid);
  EXPECT_EQ(loaded->uxIter, 0.5f);
  EXPECT_EQ(loaded->inputColor[0], high);
  loaded->DeleteMe();
}
}  // namespace
