/*
 * Measures and draws UTF-8 text with one FreeType face, which Open loads and SetPixelSize then
 * scales. The size belongs to the face, so it has to be set again after each successful Open and
 * before measuring or drawing. Measure and Draw decode text with the same helper and load glyphs
 * with the same hinting, so the width measured matches how far the pen moves when drawing. Both
 * work through the face's single glyph slot, so one object must not serve two threads at once.
 * Without a face the metrics are 0 and Draw leaves the canvas alone.
 */
#include "app/drawing/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "standin/base/file_kind.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
// A face that has no glyph for this code point shows its missing-glyph shape, because FT_Load_Char
// falls back to glyph 0.
constexpr char32_t REPLACEMENT = 0xFFFD;

// The code points of UTF-8 text; a malformed sequence stands for one replacement character.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the sequence length: 0xE2 >> 4 is 0xE, so three bytes. A
    // continuation byte (0x80 to 0xBF) or a byte from 0xF8 up starts no sequence and gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                     : (lead >> 3) == 0x1E ? 4 : 0;
    // The length check also keeps the loop below from reading past the end when the text stops in
    // the middle of a sequence.
    if (length == 0 || i + length > text.size()) {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 82 AC starts as 0x2, becomes 0x82 after the second byte and 0x20AC, the euro sign, after
    // the third.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next >> 6) == 0x2;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : REPLACEMENT);
    // After a bad sequence only the lead byte is skipped, so a good character behind it survives:
    // C3 41 gives the replacement character and then "A".
    i += valid ? length : 1;
  }
  return out;
}

// 26.6 fixed point to whole pixels, rounded.
int Pixels(long fixed) { return static_cast<int>((fixed + 32) >> 6); }

// Light hinting keeps small text sharp without distorting the face's shapes.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_TARGET_LIGHT;
}  // namespace

// The face goes first because it belongs to the library: FT_Done_FreeType also destroys the faces
// still open in it, which would leave this pointer dangling.
FontFace::~FontFace() {
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

// The library is started on the first call and kept for later ones. The new face stays in a local
// until it has passed every check, so a failed call leaves the earlier face and its size in use.
bool FontFace::Open(const std::string& path, std::string& error) {
  if (!library && FT_Init_FreeType(&library) != 0) {
    // Null lets a later Open try again and keeps the destructor from releasing a library that
    // never started.
    library = nullptr;
    error = "the font engine cannot be started";
    return false;
  }
  // Only a regular file goes to FreeType, which would wait for ever on a pipe with no writer.
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file is accepted. The two failures get
  // different reasons: errno when stat fails, the kind of file when it is not a regular one.
  const bool found = stat(path.c_str(), &info) == 0;
  if (!found || !S_ISREG(info.st_mode)) {
    error = "cannot open the font file " + standin::QuotedName(path) + ": " +
            (found ? standin::NotAFile(info.st_mode) : std::strerror(errno));
    return false;
  }
  FT_Face opened = nullptr;
  // Index 0 takes the first face where the file is a collection of several.
  if (const FT_Error failed = FT_New_Face(library, path.c_str(), 0, &opened)) {
    error = "cannot open the font file " + standin::QuotedName(path) +
            ": FreeType cannot read it (error " + std::to_string(failed) + ")";
    return false;
  }
  // A bitmap-only font offers just its fixed sizes and could not follow the free choice of em
  // width and height. No member owns the face yet, so it is released here.
  if (!FT_IS_SCALABLE(opened)) {
    FT_Done_Face(opened);
    error = "the font file " + standin::QuotedName(path) + " holds no scalable font";
    return false;
  }
  if (face) FT_Done_Face(face);
  face = opened;
  return true;
}

// Zero is refused because FreeType reads it as "same as the other side", and a negative number
// would turn into a huge unsigned one. Width and height are set separately: 9 by 11 gives a face
// condensed to about 82 percent.
bool FontFace::SetPixelSize(int emWidth, int emHeight) {
  return face && emWidth > 0 && emHeight > 0 &&
         FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emWidth),
                            static_cast<FT_UInt>(emHeight)) == 0;
}

// The metrics follow the size set last, so a value read before a SetPixelSize call no longer holds
// after it.
int FontFace::Ascender() const { return face ? Pixels(face->size->metrics.ascender) : 0; }

int FontFace::LineHeight() const { return face ? Pixels(face->size->metrics.height) : 0; }

// Advances are summed in 1/64 pixel and rounded once at the end. Three advances of 350 units make
// 1050, which rounds to 16 pixels; rounding each one first would give 15.
int FontFace::Measure(std::string_view text) {
  if (!face) return 0;
  long advance = 0;
  for (char32_t c : CodePoints(text)) {
    // A character that fails to load adds no width, just as Draw skips it without moving the pen.
    if (FT_Load_Char(face, c, LOAD_FLAGS) == 0) advance += face->glyph->advance.x;
  }
  return Pixels(advance);
}

void FontFace::Draw(Canvas& canvas, int x, int y, std::string_view text, Rgb color,
                        const PixelRect& clip) {
  if (!face) return;
  // The pen stays in 1/64 pixel, so x = 10 starts at 640, and rounding one glyph's position does
  // not shift the ones after it.
  long pen = static_cast<long>(x) << 6;
  for (char32_t c : CodePoints(text)) {
    if (FT_Load_Char(face, c, LOAD_FLAGS | FT_LOAD_RENDER) != 0) continue;
    // The slot and its bitmap belong to the face and are overwritten by the next load, so each
    // glyph has to be blended before the loop goes on.
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    // The loops below read one coverage byte per pixel, which holds only for this mode. A glyph in
    // another mode draws nothing but still moves the pen.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const int left = Pixels(pen) + glyph->bitmap_left;
      // bitmap_top counts upwards from the baseline while canvas rows count downwards: with y = 20
      // and bitmap_top = 8 the first row lands on 12.
      const int top = y - glyph->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        // The pitch is the signed byte distance between rows and can differ from the width. The
        // cast keeps the product signed; multiplying by the unsigned row would wrap for a negative
        // pitch.
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
          // Zero coverage leaves the background as it is; 1 to 255 sets how strongly the color is
          // blended in, which smooths the edges.
          if (line[column]) {
            canvas.Blend(left + static_cast<int>(column), top + static_cast<int>(row), color,
                         line[column], clip);
          }
        }
      }
    }
    pen += glyph->advance.x;
  }
}

}  // namespace lumatide_host
