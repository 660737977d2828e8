// Scene files: round trips of whole graphs, saving through a temporary file, and bad files
// refused with their byte offset and nothing left behind.
#include "standin/scene/scene_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "standin/files/chunk_writer.h"
#include "support/case_name.h"
#include "support/scene_builder.h"
#include "support/scene_support.h"
#include "support/temp_folder.h"
#include "texture/lumatide_identity.h"

using namespace standin;

namespace {
using scene_test::MakeScene;
using scene_test::NAME;
using scene_test::Registry;
using scene_test::Render;
using scene_build::Build;
using scene_build::Built;
using scene_build::DataOf;
using scene_build::ObjectSpec;
using Bytes = std::vector<std::uint8_t>;

using SceneFileTest = scene_test::SceneTest;

// The byte comparison shows that what is stored survives a second write. It cannot show something
// that the writer leaves out both times, so the renders and the checks of single members look at
// the loaded graph itself.
TEST_F(SceneFileTest, RoundTripRendersTheSameAndSavesTheSameBytes) {
  Lumatide* scene = MakeScene();
  const Bytes first = Write(scene);
  std::string error;
  auto* loaded = dynamic_cast<Lumatide*>(SceneFile::Read(registry, first, NAME, error));
  ASSERT_NE(loaded, nullptr) << error;

  EXPECT_EQ(Write(loaded), first);
  // The checker's block has two keys, so a render at one time could agree although a key was lost
  // or moved.
  for (TimeTick t : {0, 800, 1600, 3200, 4800, 9600}) {
    EXPECT_EQ(Render(loaded, t), Render(scene, t)) << "at time " << t;
  }
  EXPECT_EQ(loaded->GetName(), "Sea");
  EXPECT_EQ(loaded->GetGBufferId(), 4);
  auto* checker = dynamic_cast<CheckerMap*>(loaded->inputMap[0]);
  auto* inner = dynamic_cast<Lumatide*>(loaded->inputMap[1]);
  ASSERT_TRUE(checker && inner);
  EXPECT_EQ(checker->GetName(), "Tiles");
  EXPECT_EQ(checker->paramBlock->NumKeys(0), 2);
  EXPECT_NE(dynamic_cast<SolidMap*>(inner->inputMap[1]), nullptr);
  // The loaded graph is the one in the file: each object held once, by its owner.
  const ReferenceTarget* held[] = {checker, loaded->coordGen, inner->paramBlock};
  // One dependent means the owner alone. A reference that the reader made while linking and did
  // not drop would show up here as a second one.
  for (const ReferenceTarget* object : held) {
    EXPECT_EQ(object->Dependents().size(), 1u);
  }
  loaded->DeleteMe();
  scene->DeleteMe();
}

// One solid map sits in both slots. Were it written once per slot, the loaded texture would hold
// two equal but separate maps, and the pointer comparison would fail.
TEST_F(SceneFileTest, SharedObjectsAreSavedOnceAndStayShared) {
  auto* texture = new Lumatide;
  auto* solid = new SolidMap;
  texture->SetSubMap(0, solid);
  texture->SetSubMap(1, solid);
  const Bytes bytes = Write(texture);
  std::string error;
  auto* loaded = dynamic_cast<Lumatide*>(SceneFile::Read(registry, bytes, NAME, error));
  ASSERT_NE(loaded, nullptr) << error;
  // Two empty slots would also compare equal, so the slot is first shown to be filled.
  EXPECT_NE(loaded->inputMap[0], nullptr);
  EXPECT_EQ(loaded->inputMap[0], loaded->inputMap[1]);
  EXPECT_EQ(Write(loaded), bytes);
  loaded->DeleteMe();
  texture->DeleteMe();
}

TEST_F(SceneFileTest, SavingReplacesTheFileWholeAndLeavesNothingElse) {
  TempFolder folder;
  const std::string path = (folder / "sea.lts").string();
  Lumatide* scene = MakeScene();
  std::string error;
  ASSERT_TRUE(SceneFile::Save(scene, path, error)) << error;
  // Emptying the slot makes the second file differ from the first, so old content that outlived
  // the second save would show in the byte comparison.
  scene->SetSubMap(1, nullptr);
  ASSERT_TRUE(SceneFile::Save(scene, path, error)) << error;  // over the first one

  const std::string onDisk = folder.Read("sea.lts");
  EXPECT_EQ(Bytes(onDisk.begin(), onDisk.end()), Write(scene));
  // The whole folder listing is compared, so a temporary file left beside the target fails the
  // test as a second name.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"sea.lts"});

  ReferenceTarget* loaded = SceneFile::Load(registry, path, error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(dynamic_cast<Lumatide*>(loaded)->inputMap[1], nullptr);
  loaded->DeleteMe();
  scene->DeleteMe();
}

TEST_F(SceneFileTest, AFailedSaveLeavesTheFileThatWasThere) {
  // Its Save reports an error, so saving fails on the root itself, which is object 0 in the
  // expected message.
  class Unsaveable : public ReferenceTarget {
    IOResult Save(ISave*) override { return IO_ERROR; }
  };
  TempFolder folder;
  const std::string path = (folder / "kept.lts").string();
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the save is tried.
  std::ofstream(path) << "what was there";
  auto* object = new Unsaveable;
  std::string error;
  EXPECT_FALSE(SceneFile::Save(object, path, error));
  // rfind with position 0 can match only at the start, so this asks whether the error begins with
  // the path and the object number.
  EXPECT_EQ(error.rfind(path + ": object 0", 0), 0u) << error;
  EXPECT_EQ(folder.Read("kept.lts"), "what was there");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"kept.lts"});

  // The folder "missing" is not created, so there is no place to save to and no file to load.
  const std::string nowhere = (folder / "missing" / "a.lts").string();
  EXPECT_FALSE(SceneFile::Save(object, nowhere, error));
  EXPECT_FALSE(SceneFile::Load(registry, nowhere, error));
  EXPECT_EQ(error.rfind(nowhere + ": cannot open", 0), 0u) << error;
  object->DeleteMe();
}

constexpr std::size_t HEADER = SceneFile::HEADER_SIZE;

// 0 Lumatide {1, 2, 3, none}; 1 its generator; 2 its block; 3 a solid map {4}; 4 its block.
// The generator gives no slots, as files did before it kept its mapping in a block: it keeps
// the block it was made with.
std::vector<ObjectSpec> Valid() {
  auto* texture = new Lumatide;
  auto* solid = new SolidMap;
  // An entry's position here is its object number, and the refs name objects by that number, with
  // -1 for an empty slot. Inserting or erasing an entry therefore means renumbering the refs of
  // the others.
  std::vector<ObjectSpec> specs = {
      {TEXMAP_CLASS_CODE, LUMATIDE_CLASS_ID, DataOf(texture), {1, 2, 3, -1}},
      {UVGEN_CLASS_CODE, STD_UVGEN_CLASS_ID, DataOf(texture->coordGen), {}},
      {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, DataOf(texture->paramBlock), {}},
      {TEXMAP_CLASS_CODE, SOLID_MAP_CLASS_ID, DataOf(solid), {4}},
      {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID, DataOf(solid->paramBlock), {}},
  };
  // The solid map was not put into a slot of the texture, so deleting the texture would not take
  // it along. The specs keep their own copies of the data and outlive both objects.
  solid->DeleteMe();
  texture->DeleteMe();
  return specs;
}

TEST_F(SceneFileTest, BuiltFilesFollowTheWritersLayout) {
  // As the writer numbers them: the generator's block follows the generator.
  std::vector<ObjectSpec> specs = Valid();
  auto* generator = new StdUVGen;
  specs.insert(specs.begin() + 2, {PARAMBLOCK_CLASS_CODE, PARAM_BLOCK_CLASS_ID,
                                   DataOf(generator->paramBlock), {}});
  generator->DeleteMe();
  // The insertion at 2 moves the texture's block from 2 to 3, the solid map from 3 to 4 and its
  // block from 4 to 5, so the root's {1, 2, 3, -1} becomes {1, 3, 4, -1}.
  specs[0].refs = {1, 3, 4, -1};
  specs[1].refs = {2};
  specs[4].refs = {5};
  const Built b = Build(specs);
  std::string error;
  ReferenceTarget* loaded = SceneFile::Read(registry, b.bytes, NAME, error);
  ASSERT_NE(loaded, nullptr) << error;
  // Equal bytes show that Build lays a file out as the writer does. The bad files below rest on
  // this, as they take their offsets from Build.
  EXPECT_EQ(Write(loaded), b.bytes);
  loaded->DeleteMe();
}

// A file from before the generator's block gives the mapping in the generator's own data; it
// lands in the block the generator was made with, at time 0.
TEST_F(SceneFileTest, AnOlderFilesMappingLandsInTheGeneratorsBlock) {
  std::vector<ObjectSpec> specs = Valid();
  ChunkWriter w;
  w.BeginChunk(0x0200);
  // The five values stand in the order of the Settings that are compared below; all differ, so two
  // that changed places would be noticed.
  for (float f : {0.25f, -0.5f, 2.0f, 3.0f, 0.75f}) WriteF32(&w, f);
  w.EndChunk();
  // Object 1 is the generator; the chunk goes behind the data it already has.
  specs[1].data.insert(specs[1].data.end(), w.Bytes().begin(), w.Bytes().end());
  std::string error;
  ReferenceTarget* loaded = SceneFile::Read(registry, Build(specs).bytes, NAME, error);
  ASSERT_NE(loaded, nullptr) << error;
  auto* generator = dynamic_cast<StdUVGen*>(loaded->GetReference(0));
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(generator->paramBlock, nullptr);
  EXPECT_EQ(generator->SettingsAt(0), (StdUVGen::Settings{0.25f, -0.5f, 2.0f, 3.0f, 0.75f}));
  // The values must arrive as constants: a key made at time 0 would give the same settings there
  // but leave the mapping animated.
  EXPECT_EQ(generator->paramBlock->NumKeys(0), 0);
  loaded->DeleteMe();
}

// The bytes of a file to refuse, and the position, counted from the start of the file, that the
// error must name.
struct BadFile {
  Bytes bytes;
  std::size_t offset;
};

// The file is made by a function, so its objects are created when the test runs and not while the
// table is initialised before main. The message need only be a part of the error.
struct BadFileCase {
  const char* name;
  std::function<BadFile()> make;
  const char* message;
};

// Damages the objects before the file is built, so the lengths around them still fit. The offset
// is a function of the result because positions are known only after building.
BadFile Edit(const std::function<void(std::vector<ObjectSpec>&)>& edit,
             const std::function<std::size_t(const Built&)>& offset, int lists = 1) {
  auto specs = Valid();
  edit(specs);
  const Built b = Build(specs, lists);
  return {b.bytes, offset(b)};
}

// Damages the finished bytes. No length is adjusted afterwards, which the truncated cases need:
// the object list still claims its full size.
BadFile Header(std::function<void(Bytes&)> edit, std::size_t offset) {
  Bytes bytes = Build(Valid()).bytes;
  edit(bytes);
  return {bytes, offset};
}

const std::vector<BadFileCase> BAD_FILES = {
    {"Empty",
     [] {
       return BadFile{{}, 0};
     },
     "the file is empty"},
    {"WrongMagic", [] { return Header([](Bytes& b) { b[1] = 'X'; }, 0); }, "wrong magic"},
    {"ShorterThanTheMagic", [] { return Header([](Bytes& b) { b.resize(5); }, 0); }, "wrong magic"},
    {"WrongVersion", [] { return Header([](Bytes& b) { b[8] = 2; }, 8); },
     "version 2 is not supported"},
    {"HeaderCutShort", [] { return Header([](Bytes& b) { b.resize(10); }, 8); },
     "header is cut short"},
    {"NoObjectList", [] { return Header([](Bytes& b) { b.resize(HEADER); }, HEADER); },
     "holds no object list"},
    {"Truncated", [] { return Header([](Bytes& b) { b.resize(b.size() - 1); }, HEADER); },
     "past the end of the file"},
    {"GarbageAfterTheObjects",
     [] {
       Bytes b = Build(Valid()).bytes;
       // Taken before the insertion: the three extra bytes are too few for a chunk header, and the
       // error names the place where that header would begin.
       const std::size_t end = b.size();
       b.insert(b.end(), {0xDE, 0xAD, 0xBE});
       return BadFile{b, end};
     },
     "a chunk header is cut short"},
    {"LengthPastTheParent",
     [] {
       // Read with the low byte first, these six bytes are a chunk header with id 0x4000 and
       // length 255, and nothing follows them in the parent.
       return Edit([](auto& s) { s[0].data = {0x00, 0x40, 0xFF, 0, 0, 0}; },
                   [](const Built& b) { return b.dataAt[0] + 6; });
     },
     "claims 255 bytes, past the end of its parent chunk 0x0012"},
    {"UnknownClass",
     [] {
       // The class code stays that of a texture map, so the lookup fails on the two halves of the
       // id.
       return Edit([](auto& s) { s[3].id = Class_ID(0x1234, 0x5678); },
                   [](const Built& b) { return b.classAt[3]; });
     },
     "unknown class (0x00000C10, 0x00001234, 0x00005678)"},
    {"ObjectDataThatDoesNotLoad",
     [] {
       return Edit([](auto& s) { s[2].data.resize(14); },  // the block's header alone
                   [](const Built& b) { return b.dataAt[2]; });
     },
     "object 2 (Parameter Block) does not load from its data"},
    {"ReferenceIndexOutOfRange",
     [] {
       // Five objects are numbered 0 to 4, so 5 is the first number out of range.
       return Edit([](auto& s) { s[0].refs[3] = 5; }, [](const Built& b) { return b.refAt[0][3]; });
     },
     "reference slot 3 of object 0 (Lumatide 1.0) names object 5, of 5"},
    {"NegativeReferenceIndex",
     [] {
       // -1 is a lawful empty slot, so -2 is the first negative number to be refused.
       return Edit([](auto& s) { s[3].refs[0] = -2; },
                   [](const Built& b) { return b.refAt[3][0]; });
     },
     "names object -2"},
    {"ReferenceCycle",
     [] {
       return Edit(
           [](auto& s) {
             // A second texture as Low, whose own High is the root.
             s[0].refs[3] = 5;
             // This becomes object 5, and the circle runs from 0 through slot 3 to 5 and through
             // slot 2 back to 0. Its generator and block are shared with the root, which is
             // allowed: the error is expected at slot 2, not before.
             s.push_back({TEXMAP_CLASS_CODE, LUMATIDE_CLASS_ID, s[0].data, {1, 2, 0, -1}});
           },
           [](const Built& b) { return b.refAt[5][2]; });
     },
     "reference slot 2 of object 5 (Lumatide 1.0) would make a reference cycle"},
    {"SelfReference",
     [] {
       return Edit([](auto& s) { s[0].refs[3] = 0; }, [](const Built& b) { return b.refAt[0][3]; });
     },
     "would make a reference cycle"},
    {"TargetOfTheWrongKind",
     [] {
       return Edit([](auto& s) { s[0].refs[3] = 1; },  // the generator as the Low map
                   [](const Built& b) { return b.refAt[0][3]; });
     },
     "reference slot 3 of object 0 (Lumatide 1.0) does not take object 1 (UVGen)"},
    {"EmptySlotTheObjectNeeds",
     [] {
       return Edit(
           [](auto& s) {
             s.erase(s.begin() + 2);  // no block for the texture
             // With the block gone the solid map moves from 3 to 2 and its own block from 4 to 3,
             // so both lists of refs are written anew. The one thing left to refuse is the empty
             // slot 1.
             s[0].refs = {1, -1, 2, -1};
             s[2].refs = {3};
           },
           [](const Built& b) { return b.refAt[0][1]; });
     },
     "reference slot 1 of object 0 (Lumatide 1.0) cannot be empty"},
    {"UnreachableObject",
     [] {
       // The copy of the generator is sound in itself; it is refused because no slot names object
       // 5.
       return Edit([](auto& s) { s.push_back(s[1]); },
                   [](const Built& b) { return b.objectAt[5]; });
     },
     "object 5 (UVGen) is not reachable from the root"},
    {"MoreSlotsThanTheObjectHas",
     [] {
       // The fifth slot is empty, so the count alone is at fault. Giving fewer slots is accepted,
       // as the generator in Valid() shows.
       return Edit([](auto& s) { s[0].refs.push_back(-1); },
                   [](const Built& b) { return b.refsAt[0]; });
     },
     "object 0 (Lumatide 1.0) has 4 reference slots, the file gives 5"},
    {"PartsOutOfOrder",
     [] {
       return Edit([](auto& s) { s[1].dataFirst = true; },
                   [](const Built& b) { return b.dataAt[1]; });
     },
     "object 1 has its parts out of order"},
    {"NoReferences",
     [] {
       // Object 4 has no references in Valid() either, but there the empty list is written. Here
       // the list itself is left out, so the error can point only to the object.
       return Edit([](auto& s) { s[4].withRefs = false; },
                   [](const Built& b) { return b.objectAt[4]; });
     },
     "object 4 is incomplete (no references)"},
    {"EmptyObjectList",
     [] { return Edit([](auto& s) { s.clear(); }, [](const Built&) { return HEADER; }); },
     "the object list is empty"},
    {"TwoObjectLists",
     [] { return Edit([](auto&) {}, [](const Built& b) { return b.objectAt[5] - 6; }, 2); },
     "a second object list"},
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSceneFileTest, IsRefusedWithItsOffsetAndLeavesNothing) {
  const BadFile bad = GetParam().make();
  const std::string error = Refused(bad.bytes);
  // The colon after the number is part of the match, so an expected byte 8 does not pass for byte
  // 80.
  EXPECT_EQ(error.rfind(NAME + ": byte " + std::to_string(bad.offset) + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, BadSceneFileTest, ::testing::ValuesIn(BAD_FILES),
                         CaseName());

TEST_F(SceneFileTest, EveryTruncationIsRefused) {
  Lumatide* scene = MakeScene();
  const Bytes bytes = Write(scene);
  scene->DeleteMe();
  // Runs from the empty file to the one that lacks just its last byte; the whole file is left out,
  // since it loads.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Refused(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    // Refused records its failures without saying where the file was cut. Stopping at the first
    // one names the cut and avoids a failure for each later length.
    if (HasFailure()) {
      ADD_FAILURE() << "cut at byte " << n;
      break;
    }
  }
}

// Random files and random damage to a valid one: each loads or is refused, never worse.
TEST_F(SceneFileTest, RandomBytesNeverCrashOrLeak) {
  Lumatide* scene = MakeScene();
  const Bytes valid = Write(scene);
  scene->DeleteMe();
  // The seed is fixed and the generator's sequence is set by the standard, so a failing round can
  // be run again with the same bytes.
  std::mt19937 random(20240611);
  auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
  for (int round = 0; round < 600; ++round) {
    Bytes bytes;
    // Of 600 rounds 200 come here: 0, 6, 12 and so on with the header, 3, 9, 15 and so on without
    // it.
    if (round % 3 == 0) {
      // Random content, behind a valid header every other time so the chunks get parsed.
      const bool header = round % 2 == 0;
      // The random part may have length 0, which gives an empty file or a bare header. With the
      // header wanted, the size is at least HEADER, so the copy below fits.
      bytes.resize((header ? HEADER : 0) + random() % 200);
      for (auto& b : bytes) b = byte();
      if (header) std::copy(valid.begin(), valid.begin() + HEADER, bytes.begin());
    } else {
      bytes = valid;
      // Replaces one to four bytes. A new byte may equal the old one, so the file can still be
      // whole, and the test must accept a load as well as a refusal.
      for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
        bytes[random() % bytes.size()] = byte();
      }
    }
    // Counted anew in each round, before the read, so objects half built by a refused read are
    // noticed too.
    const long live = Animatable::LiveCount();
    std::string error;
    ReferenceTarget* root = SceneFile::Read(registry, bytes, NAME, error);
    if (root) {
      root->DeleteMe();
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Deleting the root must take the whole loaded graph with it, and a refusal must leave no
    // object behind. The assertion ends the test at the first round that does not balance.
    ASSERT_EQ(Animatable::LiveCount(), live) << "round " << round;
  }
}
}  // namespace
