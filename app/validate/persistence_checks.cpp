/*
 * Puts every texture class through saving and loading and judges what comes back. The checks start
 * from a texture with its parameters moved and a name set, except the empty-stream one, which
 * needs no save. The bytes come either from the texture's own Save or from a whole scene, and go
 * intact or altered into another texture. The checks of damaged input share one rule: a load may
 * refuse the bytes, but it must leave a texture that still evaluates to finite values. Random
 * contexts and streams come from the input's seed, so a failure can be repeated.
 */
#include "app/validate/persistence_checks.h"

#include <string>

#include "app/validate/chunk_tree.h"
#include "app/validate/parameter_edits.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"
#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "standin/scene/scene_file.h"

namespace lumatide_host {

namespace {
using Bytes = std::vector<std::uint8_t>;
// AfterLoad evaluates its contexts twice for each load, so Truncated and Garbage, which load many
// times over, pass 4 instead of this.
constexpr int GRID = 32;
constexpr int GARBAGE_STREAMS = 3;
// With three streams this allows at most 3 * 256 = 768 loads of single frames for each class,
// besides the three whole streams.
constexpr std::size_t GARBAGE_FRAMES_ALONE = 256;
constexpr std::size_t MOST_CUTS = 64;  // of one chunk's content; more are spread over it
// UnknownSkipped rests on no texture class using this id: a class that did would read the filler
// bytes as its own data.
constexpr std::uint16_t UNKNOWN_CHUNK = 0x7A7A;
const char* const SAVED_NAME = "Checked map";

// A texture with every parameter moved off its default and a name of its own, so a round
// trip that drops any of them shows.
OwnedTexture Edited(const TextureClass& c) {
  OwnedTexture texture = c.New();
  texture->SetName(SAVED_NAME);
  // A class without a parameter block still goes through the checks, with only its name changed.
  if (IParamBlock* block = ParametersOf(*texture)) {
    for (int i = 0; i < block->NumParams(); ++i) SetChanged(*block, i, 0);
  }
  return texture;
}

// A value outside the three named results is printed as its number, so a stray result from a
// plug-in still shows in the failure text.
std::string Io(IOResult r) {
  switch (r) {
    case IO_OK: return "IO_OK";
    case IO_END: return "IO_END";
    case IO_ERROR: return "IO_ERROR";
  }
  return std::to_string(static_cast<int>(r));
}

// What the texture's own Save writes, as a scene file holds it inside the texture's section.
IOResult OwnBytes(TextureMap& texture, Bytes& bytes, int& open) {
  standin::ChunkWriter writer;
  PluginCall call("Save");
  const IOResult r = texture.Save(&writer);
  // Both outputs are filled in even when Save fails, so callers look at the result before they use
  // them.
  bytes = writer.Bytes();
  open = writer.OpenChunks();
  return r;
}

// The reader lives only inside this call, so the bytes behind the span need to last no longer than
// that.
IOResult LoadFrom(TextureMap& texture, std::span<const std::uint8_t> bytes) {
  standin::ChunkReader reader(bytes);
  PluginCall call("Load");
  return texture.Load(&reader);
}

// A scene of texture, written and read back; none, with error, when either fails.
OwnedTexture ThroughScene(const TextureClass& c, TextureMap& texture, Bytes& written, std::string& error) {
  {
    // The scope ends the named call as soon as Write returns, so a crash in the steps after it is
    // not put down to saving.
    PluginCall call("Save, in a scene");
    if (!standin::SceneFile::Write(&texture, written, error)) return nullptr;
  }
  ReferenceTarget* root = nullptr;
  {
    PluginCall call("Load, in a scene");
    root = standin::SceneFile::Read(c.registry, written, "the saved scene", error);
  }
  // A failed Read leaves root null, the cast keeps it null, and the caller gets an empty pointer
  // with Read's error. A root of another type has no owner here, so it is deleted by hand before
  // the error is set.
  auto* map = dynamic_cast<TextureMap*>(root);
  if (!map && root) {
    root->DeleteMe();
    error = "the scene's root is no texture map";
  }
  return OwnedTexture(map);
}

// What a load of bytes must leave: a load result a host knows, and a texture that gives finite
// values wherever a new one does.
CheckResult AfterLoad(const TextureClass& c, std::span<const std::uint8_t> bytes, const std::vector<ShadingContext>& grid,
                      const std::string& what) {
  OwnedTexture texture = c.New();
  // Taken from the same texture before the load, so a class whose new texture already gives a
  // non-finite value at some context is not blamed for it there.
  const std::vector<Sample> fresh = EvaluateAll(*texture, 0, grid);
  const IOResult r = LoadFrom(*texture, bytes);
  // IO_END is refused here too, although Io knows its name: it is no final result for a whole
  // load.
  if (r != IO_OK && r != IO_ERROR) return Failed(what + ": expected IO_OK or IO_ERROR from Load; came " + Io(r));
  // Evaluated after IO_ERROR as well, because a texture that refused its bytes must still be
  // usable.
  const std::vector<Sample> samples = EvaluateAll(*texture, 0, grid);
  for (std::size_t k = 0; k < grid.size(); ++k) {
    // If context 2 was infinite before the load and is so afterwards, it passes; if context 3 was
    // finite and is now NaN, the check fails there.
    if (Finite(fresh[k]) && !Finite(samples[k])) {
      return Failed(what + " (Load gave " + Io(r) + "), at " + ContextText(grid[k]) + ": expected finite values; came " +
                    SampleText(samples[k]));
    }
  }
  return Passed();
}

// What an edited texture of c saves, and its chunks; false when that is no sound chunk stream,
// which persistence.well_formed reports.
bool SavedChunks(const TextureClass& c, Bytes& bytes, std::vector<ChunkNode>& chunks) {
  // The nodes' header and length serve as positions in bytes, so callers must keep the two
  // together and leave bytes unchanged. The texture itself is no longer needed once it has saved.
  OwnedTexture texture = Edited(c);
  int open = 0;
  return OwnBytes(*texture, bytes, open) == IO_OK && ChunkTree::Parse(bytes, 0, bytes.size(), chunks);
}
// Given with Skipped, not Failed, so one broken Save is reported as a failure by a single check
// instead of by each check that builds on it.
const char* const NO_SOUND_CHUNKS = "what the texture saves is no sound chunk stream (persistence.well_formed)";

// Compares from the particular to the general: name, then each parameter, then output. A lost
// parameter is therefore reported by its own name before it can show up as a mere difference in
// output.
CheckResult RoundTrip(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = Edited(c);
    Bytes written;
    std::string error;
    OwnedTexture loaded = ThroughScene(c, *texture, written, error);
    if (!loaded) return Failed("expected the saved scene to load; came " + error);
    if (!(loaded->GetName() == texture->GetName())) {
      return Failed("expected the name \"" + texture->GetName().str() + "\" back; came \"" + loaded->GetName().str() + "\"");
    }
    IParamBlock* block = ParametersOf(*texture);
    IParamBlock* back = ParametersOf(*loaded);
    // The loop below reads back for each parameter of block, so this test keeps it from following
    // a null pointer. A class with no block at all skips both.
    if (block && !back) return Failed("expected a parameter block back; came none");
    for (int i = 0; block && i < block->NumParams(); ++i) {
      const ParamValue saved = ReadParam(*block, i, 0), got = ReadParam(*back, i, 0);
      if (!SameBits(saved, got)) return Failed(ParamText(*block, i) + ": expected " + ValueText(saved) + " back; came " + ValueText(got));
    }
    const std::string d = FirstDifference(grid, EvaluateAll(*texture, 0, grid), EvaluateAll(*loaded, 0, grid));
    return d.empty() ? Passed() : Failed("loaded, " + d);
  });
}

// The open count is looked at before parsing, so a chunk begun and never ended is reported as such
// and not as bytes that fail to parse.
CheckResult WellFormed(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    OwnedTexture texture = Edited(c);
    Bytes bytes;
    int open = 0;
    const IOResult r = OwnBytes(*texture, bytes, open);
    if (r != IO_OK) return Failed("expected IO_OK from Save; came " + Io(r));
    if (open != 0) return Failed("expected every chunk begun to be ended; came " + std::to_string(open) + " left open");
    std::vector<ChunkNode> chunks;
    if (!ChunkTree::Parse(bytes, 0, bytes.size(), chunks)) {
      return Failed("expected whole chunks; came " + std::to_string(bytes.size()) + " bytes that are not");
    }
    return Passed();
  });
}

CheckResult Empty(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    return AfterLoad(c, {}, SeededGrid(input, GRID), "an empty stream");
  });
}

// Every chunk path of chunks, each with its content's length.
void Paths(const std::vector<ChunkNode>& chunks, std::vector<std::size_t>& path,
           std::vector<std::pair<std::vector<std::size_t>, std::size_t>>& out) {
  // path is one working list shared by the whole recursion: each index is pushed, copied into out
  // and popped again, so the caller finds path as it left it. A chunk 0 with two children followed
  // by a chunk 1 gives {0}, {0, 0}, {0, 1}, {1}, parents ahead of their children.
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    path.push_back(i);
    out.emplace_back(path, chunks[i].length);
    Paths(chunks[i].children, path, out);
    path.pop_back();
  }
}

// What was saved, ending early: at each chunk's end and inside each chunk's content, the
// lengths made to agree so the stream is sound but short; and cut off at every byte, lengths
// left as they were.
CheckResult Truncated(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, 4);
    Bytes bytes;
    std::vector<ChunkNode> chunks;
    if (!SavedChunks(c, bytes, chunks)) return Skipped(NO_SOUND_CHUNKS);
    // Starts at 1, since the stream of no bytes belongs to persistence.empty, and stops short of
    // the whole save. A save of 100 bytes gives 99 loads.
    for (std::size_t end = 1; end < bytes.size(); ++end) {
      const CheckResult r = AfterLoad(c, std::span(bytes).first(end), grid, "cut after byte " + std::to_string(end));
      if (r.outcome != Outcome::PASS) return r;
    }
    std::vector<std::size_t> path;
    std::vector<std::pair<std::vector<std::size_t>, std::size_t>> all;
    Paths(chunks, path, all);
    for (const auto& [at, length] : all) {
      // A content of 640 bytes gives a step of 10 and cuts at 0, 10, up to 630; one of 50 bytes
      // gives a step of 1 and is cut at every length from 0 to 49.
      const std::size_t step = length > MOST_CUTS ? length / MOST_CUTS : 1;
      // keep 0 leaves the chunk with no content. A chunk that was saved empty has nothing to cut
      // and is passed over.
      for (std::size_t keep = 0; keep < length; keep += step) {
        const Bytes cut = ChunkTree::Cut(bytes, chunks, at, keep);
        std::string where = "chunk";
        // Writes the path from the outside in: "chunk 0 2" is the third child of the first chunk.
        for (std::size_t i : at) where += " " + std::to_string(i);
        const CheckResult r = AfterLoad(c, cut, grid, where + " cut to " + std::to_string(keep) + " of its " + std::to_string(length) + " bytes");
        if (r.outcome != Outcome::PASS) return r;
      }
    }
    return Passed();
  });
}

CheckResult UnknownSkipped(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    Bytes bytes;
    std::vector<ChunkNode> chunks;
    if (!SavedChunks(c, bytes, chunks)) return Skipped(NO_SOUND_CHUNKS);
    // The yardstick is a texture loaded from the same bytes without the extra chunk, not the
    // edited one. A value lost in plain saving and loading is thus left to persistence.roundtrip
    // and does not fail this check.
    OwnedTexture plain = c.New();
    LoadFrom(*plain, bytes);
    const std::vector<Sample> expected = EvaluateAll(*plain, 0, grid);
    const std::uint8_t content[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes unknown = ChunkTree::Frame(UNKNOWN_CHUNK, content);
    // Runs one past the last chunk, so two saved chunks give three places: before each of them and
    // at the end of the stream.
    for (std::size_t k = 0; k <= chunks.size(); ++k) {
      // A chunk's header offset is where it begins, so the insertion falls between whole top-level
      // chunks. No chunk encloses it there, and no saved length has to be corrected.
      const std::size_t at = k < chunks.size() ? chunks[k].header : bytes.size();
      Bytes with(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
      with.insert(with.end(), unknown.begin(), unknown.end());
      with.insert(with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
      // A new texture for each place, so values left by an earlier load cannot hide a chunk that
      // was missed in this one.
      OwnedTexture loaded = c.New();
      const std::string where = "an unknown chunk before chunk " + std::to_string(k) + " of " + std::to_string(chunks.size());
      if (const IOResult r = LoadFrom(*loaded, with); r != IO_OK) return Failed(where + ": expected IO_OK from Load; came " + Io(r));
      const std::string d = FirstDifference(grid, expected, EvaluateAll(*loaded, 0, grid));
      if (!d.empty()) return Failed(where + ", " + d);
    }
    return Passed();
  });
}

// Random content for a chunk of id: chunks of the ids saved inside it when it held chunks.
Bytes RandomContent(CheckRandom& random, const std::vector<ChunkNode>& like, std::size_t size, int depth) {
  Bytes content;
  // The top level is always made of frames when there are models. Levels 1 and 2 choose frames or
  // raw bytes by a coin toss, and level 3 is always raw, which bounds the recursion.
  if (!like.empty() && (depth == 0 || (depth < 3 && random.Below(2) == 0))) {
    // size is the least to reach, not an exact length: whole frames are added until it is met, and
    // the last may run past it. A size of 0 gives empty content.
    while (content.size() < size) {
      const ChunkNode& model = like[random.Below(like.size())];
      // For a model of 20 bytes this asks for 0 to 55, so contents come both shorter and longer
      // than saved. The 16 lets even a model of no length get some bytes.
      const std::size_t part = random.Below(2 * model.length + 16);
      const Bytes inner = RandomContent(random, model.children, part, depth + 1);
      // About one frame in eight gets a random id; the others keep a saved id, so that they reach
      // the code that reads it.
      const Bytes frame = ChunkTree::Frame(random.Below(8) == 0 ? static_cast<std::uint16_t>(random.Next()) : model.id, inner);
      content.insert(content.end(), frame.begin(), frame.end());
    }
    return content;
  }
  content.resize(size);
  for (std::uint8_t& b : content) b = static_cast<std::uint8_t>(random.Next());
  return content;
}

CheckResult Garbage(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    // One generator serves the grid and then each stream in turn, so adding, dropping or moving a
    // draw changes every stream that follows for the same seed.
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, 4);
    Bytes bytes;
    std::vector<ChunkNode> chunks;
    if (!SavedChunks(c, bytes, chunks)) return Skipped(NO_SOUND_CHUNKS);
    for (int n = 1; n <= GARBAGE_STREAMS; ++n) {
      // A texture that saves no chunks gets one default node as its model, so the stream is still
      // built of frames.
      const Bytes stream = RandomContent(random, chunks.empty() ? std::vector<ChunkNode>{ChunkNode{}} : chunks,
                                         GARBAGE_STREAM_SIZE, 0);
      const std::string what = "garbage stream " + std::to_string(n) + " of seed " + std::to_string(input.seed);
      if (CheckResult r = AfterLoad(c, stream, grid, what); r.outcome != Outcome::PASS) return r;
      // A load may stop at the first chunk it refuses: its first frames are each loaded alone too.
      std::vector<ChunkNode> frames;
      // The stream's top level was built from frames, so parsing finds them again and gives their
      // positions.
      ChunkTree::Parse(stream, 0, stream.size(), frames);
      for (std::size_t f = 0; f < frames.size() && f < GARBAGE_FRAMES_ALONE; ++f) {
        // The span takes in the header and the content, so the frame is a complete stream by
        // itself.
        const auto frame = std::span(stream).subspan(frames[f].header, ChunkTree::HEADER_SIZE + frames[f].length);
        if (CheckResult r = AfterLoad(c, frame, grid, what + ", frame " + std::to_string(f) + " alone"); r.outcome != Outcome::PASS) {
          return r;
        }
      }
    }
    return Passed();
  });
}

// The second save is made from the loaded texture, so a value that changes in loading shows as
// differing bytes even when the output looks the same.
CheckResult StableBytes(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    OwnedTexture texture = Edited(c);
    Bytes first, second;
    std::string error;
    OwnedTexture loaded = ThroughScene(c, *texture, first, error);
    if (!loaded) return Failed("expected the saved scene to load; came " + error);
    if (!standin::SceneFile::Write(loaded.get(), second, error)) return Failed("expected the loaded scene to save; came " + error);
    // Ends at the first differing byte or at the end of the shorter save. If 120 bytes come back
    // as 124 with the first 120 alike, at is 120, which is not the second size, and byte 120 is
    // reported.
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    if (at == first.size() && at == second.size()) return Passed();
    return Failed("expected the same " + std::to_string(first.size()) + " bytes saved again; came " +
                  std::to_string(second.size()) + " that differ from byte " + std::to_string(at));
  });
}
}  // namespace

std::vector<Check> PersistenceChecks() {
  // The garbage text spells out GARBAGE_STREAMS and GARBAGE_STREAM_SIZE by hand, so it has to
  // change along with them.
  return {
      {"persistence.roundtrip", "saved and loaded, a texture has its name, values and output back", 3, 10, RoundTrip},
      {"persistence.well_formed", "a save gives whole chunks, each begun one ended", 3, 10, WellFormed},
      {"persistence.empty", "an empty stream loads without harm", 4, 10, Empty},
      {"persistence.truncated", "a save cut at every byte, every chunk's end and inside each chunk loads without harm", 5, 20, Truncated},
      {"persistence.unknown_chunks", "unknown chunks among the saved ones are passed over", 4, 10, UnknownSkipped},
      {"persistence.garbage", "3 x 1 MiB of seeded garbage in chunk frames loads without harm", 6, 20, Garbage},
      {"persistence.stable_bytes", "save, load and save again give the same bytes", 7, 10, StableBytes},
  };
}

}  // namespace lumatide_host
