/*
 * Defines the command line's options as constants, each joining its names, help text and group
 * with, unless it is a flag, a default and a rule that turns the argument's text into a typed
 * value. A rule holds a phrase for what it expects and a parser that returns false to refuse; the
 * parser may put a sharper phrase or a hint into Mismatch. The constants are built before main, so
 * another file's static initializer must not rely on them. Several share a spelling, such as
 * --out, so a command has to take the one whose rule it needs.
 */
#include "app/options/options.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "app/output/exr_writer.h"
#include "app/output/image_writer.h"
#include "app/cli/nearest_name.h"
#include "app/cli/number_text.h"
#include "app/output/output_path.h"
#include "app/loading/parameter_values.h"
#include "standin/base/lower_case.h"
#include "standin/maps/std_uvgen.h"

namespace lumatide_host {

namespace {
using Whole = std::numeric_limits<int>;
// The frame form depends on --fps: at 30 frames a second 10f is 10 x 4800 / 30 = 1600 ticks, while
// 0.5s is 2400 ticks at any rate.
const char* const TIME_FORMS = "a time: whole ticks T, frames Nf or seconds Xs (1600, 10f, 0.5s)";

// How every output file is written, as each --out says.
#define REPLACING                                                                           \
  "Written under a temporary name and renamed into place once complete; a symlink is "     \
  "followed and the file it names replaced, keeping its mode; a folder, device, FIFO or " \
  "socket is refused."

// Serves both as the tail of the --set and --key phrases and as the expected text for a value that
// is neither a number nor a color.
const char* const VALUE_FORMS = "a number, a color R,G,B or a hex color #RRGGBB";

// The images this build writes, by extension: OpenEXR only where it has the library.
std::string ImageEndings() {
  // Asks WritesExr() just as WritableImage does, so the phrase does not offer an ending that the
  // check then refuses.
  return WritesExr() ? "ending in .png or .exr" : "ending in .png (this build writes no OpenEXR)";
}

// Judges by the name alone, so a wrong extension is refused while the arguments are parsed, before
// any picture is made.
bool WritableImage(const std::string& path) {
  // Left unset on purpose of the order below: it is read only after ImageFormatOf has returned
  // true, which the && ensures.
  ImageFormat format;
  return ImageFormatOf(path, format) && (format == ImageFormat::PNG || WritesExr());
}

ValueRule<std::string> ImageFile() {
  return {"a file name " + ImageEndings(),
          [](const std::string& text, std::string& value, Mismatch&) {
            if (!WritableImage(text)) return false;
            value = text;
            return true;
          }};
}

// Tighter than ImageFile: .exr is refused even where the build writes OpenEXR, because the options
// using this rule promise a PNG.
ValueRule<std::string> PngFile() {
  return {"a file name ending in .png", [](const std::string& text, std::string& value, Mismatch&) {
            if (ExtensionOf(text) != ".png") return false;
            value = text;
            return true;
          }};
}

ValueRule<FramePattern> FrameFiles() {
  return {"a file name with one frame number (%d, or %0Nd for N digits; %% for a percent "
          "sign) " + ImageEndings(),
          [](const std::string& text, FramePattern& value, Mismatch&) {
            // The pattern's own message goes no further than this local, so the rule's phrase has
            // to cover every way a pattern can be wrong.
            std::string error;
            // The extension is checked on a finished path, that of frame 0, rather than on the
            // pattern. By then value may already hold the new pattern, so it counts only when the
            // result is true.
            return value.Parse(text, error) && WritableImage(value.PathOf(0));
          }};
}

// Splits at the first "..", so -5..-1 gives -5 and -1. Spaces around the dots are refused, because
// ParseInteger does not trim.
ValueRule<FrameRange> Frames() {
  return {"a frame range A..B of whole numbers",
          [](const std::string& text, FrameRange& value, Mismatch& mismatch) {
            const auto dots = text.find("..");
            std::int64_t a = 0, b = 0;
            // The npos test has to come first: without "..", dots + 2 would wrap round to 1 and
            // the second number would be read from the text's second character.
            if (dots == std::string::npos ||
                !ParseInteger(text.substr(0, dots), Whole::min(), Whole::max(), a) ||
                !ParseInteger(text.substr(dots + 2), Whole::min(), Whole::max(), b)) {
              return false;
            }
            // A equal to B passes, so 5..5 is a range of one frame. Both numbers were readable
            // here, so the phrase can name the order as the one thing wrong.
            if (a > b) {
              mismatch.expected = "a frame range A..B with A not after B";
              return false;
            }
            // The casts lose nothing, since ParseInteger has already held both numbers to the
            // range of int.
            value = {static_cast<int>(a), static_cast<int>(b)};
            return true;
          }};
}

// "1,0,0 or #ff0000": the two forms a color written in 0-255 was meant as, where its
// channels are whole bytes; "" otherwise.
std::string ByteColorForms(const Color& c) {
  // For 255,128,0 the hex form is #ff8000 and the fractions are 255/255, 128/255 and 0/255.
  std::string fraction, hex = "#";
  for (const float channel : {c.r, c.g, c.b}) {
    // One channel that is fractional, negative or above 255 drops the whole suggestion. The same
    // test keeps the cast to unsigned in range and the hex at two digits, which fill byte[3]
    // together with the closing zero.
    if (channel != std::floor(channel) || channel < 0.0f || channel > 255.0f) return "";
    fraction += (fraction.empty() ? "" : ",") + NumberText(channel / 255.0f);
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>(channel));
    hex += byte;
  }
  return fraction + " or " + hex;
}

// The value of --set or --key: a number, a color R,G,B, or a hex color read as sRGB.
bool ParseParameterValue(const std::string& text, ParameterEdit& edit, Mismatch& mismatch) {
  edit.text = text;
  Color c;
  // A plain number is tried first. "1,0,0" is not mistaken for 1, because ParseFloat must use up
  // the whole text. Only values[0] is set here, and count tells a reader how many values are
  // valid.
  if (ParseFloat(text, edit.values[0])) {
    edit.count = 1;
    return true;
  }
  // The leading # alone picks the parser and, at the end, the error phrase, so a malformed hex
  // color is answered with the hex forms only.
  const bool hex = !text.empty() && text[0] == '#';
  if (hex ? ParseHexColor(text, c) : ParseColor(text, c)) {
    // The texture clamps its colors to [0, 1], so a channel beyond would be lost without a
    // word; above 1 it is almost always a color written in 0-255.
    if (std::max({c.r, c.g, c.b}) > 1.0f || std::min({c.r, c.g, c.b}) < 0.0f) {
      // 255,0,0 is refused with "1,0,0 or #ff0000" as its hint, while 2,0.5,0 and -1,0,0 are
      // refused without one, having a channel that is no whole byte.
      const std::string forms = ByteColorForms(c);
      mismatch = {"a color with channels from 0 to 1", text,
                  forms.empty() ? "" : "for a color in 0-255 write " + forms};
      return false;
    }
    edit.count = 3;
    edit.values[0] = c.r, edit.values[1] = c.g, edit.values[2] = c.b;
    return true;
  }
  mismatch = {hex ? "a hex color #RGB or #RRGGBB" : VALUE_FORMS, text, ""};
  return false;
}

// Splits at the first "=" and refuses an empty name: ux-phase=6.28 gives the name ux-phase and one
// value. No texture is at hand here, so whether the parameter exists is not checked. isKey is left
// alone, which tells these edits from those of ParameterKey.
ValueRule<ParameterEdit> ParameterSetting() {
  return {std::string("NAME=VALUE, VALUE ") + VALUE_FORMS,
          [](const std::string& text, ParameterEdit& edit, Mismatch& mismatch) {
            const auto equals = text.find('=');
            if (equals == std::string::npos || equals == 0) return false;
            edit.name = text.substr(0, equals);
            return ParseParameterValue(text.substr(equals + 1), edit, mismatch);
          }};
}

// Looks for the "@" backwards from the first "=", so one inside the value is not taken for the
// separator. In ux-phase@1s=6.28 the "@" is at 8 and the "=" at 11: the name is the first 8
// characters, the time the 11 - 8 - 1 = 2 after the "@", and the value what follows the "=".
ValueRule<ParameterEdit> ParameterKey() {
  return {std::string("NAME@TIME=VALUE, TIME in ticks T, frames Nf or seconds Xs, VALUE ") +
              VALUE_FORMS,
          [](const std::string& text, ParameterEdit& edit, Mismatch& mismatch) {
            const auto equals = text.find('=');
            const auto at = text.rfind('@', equals);
            // Without any "=", rfind searches the whole text, but this test refuses that case
            // before either position is used to cut.
            if (equals == std::string::npos || at == std::string::npos || at == 0) return false;
            edit.name = text.substr(0, at);
            edit.isKey = true;
            edit.whenText = text.substr(at + 1, equals - at - 1);
            if (!ParseTimeText(edit.whenText, edit.when)) {
              // Carries the time alone, "1x" for ux-phase@1x=2, with the forms a time may take.
              // The value is not looked at until the time is good.
              mismatch = {TIME_FORMS, edit.whenText, ""};
              return false;
            }
            return ParseParameterValue(text.substr(equals + 1), edit, mismatch);
          }};
}

// The rule sees its own text and not --fps, so a time given in frames cannot become ticks here; it
// is passed on as a TimeSpec.
ValueRule<TimeSpec> Time() {
  return {TIME_FORMS, [](const std::string& text, TimeSpec& value, Mismatch&) {
            return ParseTimeText(text, value);
          }};
}

// A divisor of the tick rate makes every frame last a whole number of ticks: 4800 / 24 = 200 at 24
// frames a second, whereas 7 would give 685.7.
ValueRule<int> FrameRate() {
  return {"a whole number of frames a second that divides " + std::to_string(TICKS_PER_SECOND) +
              " (24, 25, 30, 60, ...)",
          [](const std::string& text, int& value, Mismatch&) {
            std::int64_t n = 0;
            // The lower bound of 1 is tested first, so IsFrameRate is not asked here about zero or
            // a negative rate.
            if (!ParseInteger(text, 1, TICKS_PER_SECOND, n) || !IsFrameRate(n)) return false;
            value = static_cast<int>(n);
            return true;
          }};
}

// One of a few words, each naming a value.
template <class T>
ValueRule<T> OneOf(const std::string& expected, std::vector<std::pair<std::string, T>> words,
                   std::vector<std::pair<std::string, std::string>> meant = {}) {
  // Has to be gathered before words is moved into the lambda below, which takes the entries away.
  std::vector<std::string> offered;
  for (const auto& word : words) offered.push_back(word.first);
  // The lambda owns both tables, since the rule is used long after this call has returned.
  return {expected, [words = std::move(words), meant = std::move(meant)](
                        const std::string& text, T& value, Mismatch& mismatch) {
            std::vector<std::string> names;
            for (const auto& [word, v] : words) {
              // Only the typed text is lowered, so the table's words must be in lower case:
              // "Sphere" finds "sphere", but a word listed with a capital could not be matched.
              if (standin::LowerCase(text) == word) {
                value = v;
                return true;
              }
              // Reached only for words that did not match, so names is complete whenever the loop
              // ends without returning.
              names.push_back(word);
            }
            // Words of other programs for one of ours first, then the nearest spelling.
            for (const auto& [other, ours] : meant) {
              // For --channel, "normal" leads to a hint at bump, a word its spelling is far from.
              // The word on the right should be one the option offers; nothing here checks that.
              if (standin::LowerCase(text) == other) mismatch.hint = DidYouMean(ours);
            }
            if (mismatch.hint.empty()) mismatch.hint = DidYouMean(NearestName(text, names));
            return false;
          },
          offered};
}

// Sets no range, but ParseFloat still refuses infinity and NaN, and text after the number.
ValueRule<float> Number() {
  return {"a number",
          [](const std::string& text, float& value, Mismatch&) { return ParseFloat(text, value); }};
}

}  // namespace

// %g gives six significant digits, so a float takes at most 12 characters, as in -3.40282e+38, and
// the whole text at most 5 + 12 + 4 + 12 = 33 of the 64.
std::string LimitsText(const standin::MappingLimits& limits) {
  char text[64];
  std::snprintf(text, sizeof text, "from %g to %g", static_cast<double>(limits.minimum),
                static_cast<double>(limits.maximum));
  return text;
}

namespace {
// "A,B": two finite numbers.
bool ParsePair(const std::string& text, Vector2& value) {
  // The first comma is enough: in "1,2,3" the second part is "2,3", which ParseFloat refuses. x
  // may already be written when y fails, so value counts only when the result is true.
  const auto comma = text.find(',');
  return comma != std::string::npos && ParseFloat(text.substr(0, comma), value.x) &&
         ParseFloat(text.substr(comma + 1), value.y);
}

// "U,V": two finite numbers, each within the coordinate generator's limits for the pair.
ValueRule<Vector2> Pair(standin::MappingLimits limits) {
  // One set of limits serves both numbers. It is captured by value, because the parser outlives
  // this call's argument.
  return {"U,V, two numbers " + LimitsText(limits),
          [limits](const std::string& text, Vector2& value, Mismatch&) {
            return ParsePair(text, value) && limits.Holds(value.x) && limits.Holds(value.y);
          }};
}

// One finite number within the limits.
ValueRule<float> NumberIn(standin::MappingLimits limits) {
  // The phrase and the test use the same limits, so a change to the limits reaches both.
  return {"a number " + LimitsText(limits),
          [limits](const std::string& text, float& value, Mismatch&) {
            return ParseFloat(text, value) && limits.Holds(value);
          }};
}

// A slot's place in this list is its number in MapEdit, high 0 and low 1, so the order matters.
// Both lists must stay above MAP, whose initializer calls SubMap: constants of one file are
// initialized from top to bottom.
const std::vector<std::string> MAP_SLOTS = {"high", "low"};
// PluginTexture::CreateMap makes the first three kinds. "none" is not a kind it knows and has to
// be handled apart, as the removal of a sub-map.
const std::vector<std::string> MAP_KINDS = {"checker", "solid", "lumatide", "none"};

ValueRule<MapEdit> SubMap() {
  // Holds the 2 x 4 = 8 complete arguments, from high=checker to low=none, since slot and kind are
  // typed as one text.
  std::vector<std::string> every;
  for (const std::string& slot : MAP_SLOTS) {
    for (const std::string& kind : MAP_KINDS) every.push_back(slot + "=" + kind);
  }
  return {"SLOT=KIND, SLOT high or low, KIND checker, solid, lumatide or none",
          [](const std::string& text, MapEdit& edit, Mismatch& mismatch) {
            const auto equals = text.find('=');
            if (equals == std::string::npos) return false;
            const std::string slot = standin::LowerCase(text.substr(0, equals));
            // Stored in lower case, so High=Checker and high=checker give the same edit and later
            // comparisons need not care about case.
            edit.kind = standin::LowerCase(text.substr(equals + 1));
            edit.slot = slot == MAP_SLOTS[0] ? 0 : slot == MAP_SLOTS[1] ? 1 : -1;
            const std::vector<std::string>& kinds = MAP_KINDS;
            // The slot is judged before the kind, so an argument with both misspelled gets a hint
            // for its slot first.
            if (edit.slot < 0) {
              mismatch.hint = DidYouMean(NearestName(slot, MAP_SLOTS));
              return false;
            }
            if (std::find(kinds.begin(), kinds.end(), edit.kind) == kinds.end()) {
              mismatch.hint = DidYouMean(NearestName(edit.kind, kinds));
              return false;
            }
            return true;
          },
          every};
}
}  // namespace

namespace options {
using G = OptionGroup;

// The pictures --out may name: the Windows build has no OpenEXR.
#define PNG_FILES                                                                       \
  ".png (8 bits a sample, 16 with --depth 16, each clamped to [0, 1], as a frame buffer " \
  "holds it)"
#ifdef _WIN32
// The help follows _WIN32 while ImageFile asks WritesExr(), so a change to where OpenEXR is built
// in has to reach both. These are macros because only literals join with their neighbours at
// compile time.
#define PICTURE_FILES PNG_FILES " (this build writes no OpenEXR)"
#define FRAME_FILES ".png"
#else
#define PICTURE_FILES                                                                   \
  PNG_FILES " or .exr (32-bit float, exactly what the texture gave, unclamped; 16-bit with " \
            "--half)"
#define FRAME_FILES ".png or .exr"
#endif

// The default name ends in .png, which WritableImage accepts with or without OpenEXR.
const OptionDef<std::string> OUT_IMAGE{
    {"--out", 'o', "FILE", G::OUTPUT,
     "the image to write, its format by its extension: " PICTURE_FILES ". " REPLACING},
    ImageFile(),
    "lumatide.png"};

// The default stands here twice, as the parsed pattern and as the text that shows it; change both
// together. With %04d frame 7 goes to lumatide_0007.png.
const OptionDef<FramePattern> OUT_FRAMES{
    {"--out", 'o', "PATTERN", G::OUTPUT,
     "the files to write: %04d stands for the frame number (%d unpadded, %0Nd for N digits), "
     "%% for a percent sign; " FRAME_FILES " as for 'render'. " REPLACING},
    FrameFiles(),
    FramePattern::Of("lumatide_%04d.png"),
    "lumatide_%04d.png"};

const OptionDef<std::string> OUT_PREVIEW{
    {"--out", 'o', "FILE", G::OUTPUT, "the 16-bit PNG to write. " REPLACING},
    PngFile(),
    "lumatide_preview.png"};

const OptionDef<std::string> OUT_PANEL{
    {"--out", 'o', "FILE", G::OUTPUT, "the 8-bit PNG to write. " REPLACING},
    PngFile(),
    "lumatide_panel.png"};

const OptionDef<std::string> OUT_SAMPLE{
    {"--out", 'o', "FILE", G::OUTPUT, "the 8-bit sRGB PNG to write. " REPLACING},
    PngFile(),
    "lumatide_sample.png"};

const OptionDef<int> SIZE{
    {"--size", 's', "N", G::OUTPUT, "a square picture of N x N pixels"}, WholeNumber(1, MAX_SIDE), 512};

const OptionDef<int> WIDTH{
    {"--width", 0, "W", G::OUTPUT, "the picture's width in pixels (instead of --size)"},
    WholeNumber(1, MAX_SIDE),
    512};

const OptionDef<int> HEIGHT{
    {"--height", 0, "H", G::OUTPUT, "the picture's height in pixels (instead of --size)"},
    WholeNumber(1, MAX_SIDE),
    512};

// Spelled like SIZE, but with its own ceiling and a smaller default.
const OptionDef<int> PREVIEW_SIZE{
    {"--size", 's', "N", G::OUTPUT, "the preview's side in pixels, as a viewport asks for it"},
    WholeNumber(1, MAX_PREVIEW_SIDE),
    64};

const OptionDef<int> SAMPLE_SIZE{
    {"--size", 's', "N", G::OUTPUT, "a square picture of N x N pixels"},
    WholeNumber(1, MAX_SAMPLE_SIDE),
    512};

const OptionDef<standin::SampleObject> OBJECT{
    {"--object", 0, "KIND", G::OUTPUT,
     "what the texture is seen on: a sphere (spherical u, v), a plane leaning back (planar) or "
     "a cube (u, v across each face)"},
    OneOf<standin::SampleObject>("sphere, plane or cube",
                                 {{"sphere", standin::SampleObject::SPHERE},
                                  {"plane", standin::SampleObject::PLANE},
                                  {"cube", standin::SampleObject::CUBE}}),
    standin::SampleObject::SPHERE,
    "sphere"};

const OptionDef<standin::SampleCamera> CAMERA{
    {"--camera", 0, "KIND", G::OUTPUT,
     "perspective (a narrow view, about 16 degrees, from 8 radii away) or orthographic"},
    OneOf<standin::SampleCamera>("perspective or orthographic",
                                 {{"perspective", standin::SampleCamera::PERSPECTIVE},
                                  {"orthographic", standin::SampleCamera::ORTHOGRAPHIC}}),
    standin::SampleCamera::PERSPECTIVE,
    "perspective"};

// The cost grows with the square of N: the default 3 casts 9 rays a pixel, which makes 512 x 512 x
// 9 = 2,359,296 rays for a picture of the default size.
const OptionDef<int> SAMPLES{
    {"--samples", 0, "N", G::OUTPUT,
     "antialiasing: N x N rays on a regular grid in each pixel, their mean the pixel"},
    WholeNumber(1, MAX_SAMPLES),
    3};

const OptionDef<int> PANEL_SCALE{
    {"--scale", 0, "N", G::OUTPUT, "picture pixels per screen pixel"}, WholeNumber(1, MAX_PANEL_SCALE), 2};

const OptionDef<std::string> PANEL_FONT{
    {"--font", 0, "FILE", G::OUTPUT, "the font to draw text with (from fonts-dejavu-core by default)"},
    AnyText("a font file"),
    DEFAULT_FONT};

const FlagDef QUIET{{"--quiet", 'q', "", G::OUTPUT, "print nothing but errors"}};

const OptionDef<standin::RenderChannel> CHANNEL{
    {"--channel", 0, "KIND", G::OUTPUT,
     "what to render: color (EvaluateColor), mono (EvaluateMono: a gray PNG, an OpenEXR Y "
     "channel) or bump (EvaluateBump as a tangent-space normal map: a PNG RGB with 0.5 at flat, "
     "+X right and +Y up; in OpenEXR the raw gradient in R and G, 1 in B)"},
    OneOf<standin::RenderChannel>("color, mono or bump", {{"color", standin::RenderChannel::COLOR},
                                                          {"mono", standin::RenderChannel::MONO},
                                                          {"bump", standin::RenderChannel::BUMP}},
                                    {{"normal", "bump"}, {"height", "mono"}, {"gray", "mono"},
                                     {"grey", "mono"}, {"rgb", "color"}, {"colour", "color"}}),
    standin::RenderChannel::COLOR,
    "color"};

// Number() rather than a bounded rule, because zero and negative factors have a meaning here.
const OptionDef<float> BUMP_SCALE{
    {"--bump-scale", 0, "S", G::OUTPUT,
     "multiply the gradient by S, for render's --channel bump and for the relief that sample "
     "shades (a negative S turns the relief inside out; 0 shades no relief)"},
    Number(),
    1.0f,
    "1"};

// The strict LO < HI keeps the divisor HI - LO above zero. With 0.1,1.04 a height of 0.57 becomes
// (0.57 - 0.1) / 0.94 = 0.5, and gradients are divided by 0.94. The default 0 and 1 change
// nothing.
const OptionDef<Vector2> RANGE{
    {"--range", 0, "LO,HI", G::OUTPUT,
     "--channel mono or bump: remap the height so that LO becomes 0 and HI 1, keeping the "
     "detail of a height that leaves [0, 1], which a PNG would clip (the default colors give "
     "heights from 0.1 to 1.033: --range 0.1,1.04); a bump is that height's, its gradient "
     "divided by HI - LO"},
    {"LO,HI, two numbers with LO below HI",
     [](const std::string& text, Vector2& value, Mismatch&) {
       return ParsePair(text, value) && value.x < value.y;
     }},
    {0.0f, 1.0f},
    ""};

// The value answers whether Y points down, so "up" is stored as false; the default and its text
// have to agree on that.
const OptionDef<bool> NORMAL_Y_DOWN{
    {"--normal-y", 0, "up|down", G::OUTPUT,
     "--channel bump: which way the normal map's +Y points in the picture; down for tools that "
     "expect green to grow downwards"},
    OneOf<bool>("up or down", {{"up", false}, {"down", true}}),
    false,
    "up"};

// Two words rather than a number range, as nothing between 8 and 16 is allowed. The text itself is
// compared, so "08" is refused.
const OptionDef<int> DEPTH{{"--depth", 0, "BITS", G::OUTPUT, "PNG: 8 or 16 bits a sample"},
                           OneOf<int>("8 or 16", {{"8", 8}, {"16", 16}}),
                           8};

const FlagDef SRGB{{"--srgb", 0, "", G::OUTPUT,
                    "PNG: encode the linear values as sRGB on the way into the file, as image "
                    "viewers expect of a picture to look at. Off by default: the file holds "
                    "the linear values, as a renderer expects of a texture to read back"}};

const FlagDef HALF{{"--half", 0, "", G::OUTPUT,
                    "OpenEXR: 16-bit half floats, each value rounded to the nearest half"}};

// The block size is what sets zip and zips apart: a picture of 512 rows makes 512 / 16 = 32 blocks
// with zip and 512 with zips.
const OptionDef<ExrCompression> COMPRESSION{
    {"--compression", 0, "KIND", G::OUTPUT,
     "OpenEXR: none, zip (lossless, blocks of 16 rows), zips (lossless, a row a block), piz "
     "(lossless, for noisy pictures) or dwaa (lossy for half channels, small files). zip and "
     "zips are deflated by libdeflate: the same pixels as any other ZIP file, other bytes"},
    OneOf<ExrCompression>("none, zip, zips, piz or dwaa", {{"none", ExrCompression::NONE},
                                                     {"zip", ExrCompression::ZIP},
                                                     {"zips", ExrCompression::ZIPS},
                                                     {"piz", ExrCompression::PIZ},
                                                     {"dwaa", ExrCompression::DWAA}}),
    ExrCompression::ZIP,
    "zip"};

const FlagDef JSON{{"--json", 0, "", G::OUTPUT,
                    "print JSON for scripts instead of text (its schema is docs/lumatide-host.schema.json)"}};

// Zero is within the rule and is also the default, so --port 0 asks for a free port just as
// leaving the option out does.
const OptionDef<int> PORT{
    {"--port", 0, "N", G::OUTPUT, "the port to serve the editor on, on 127.0.0.1 only"},
    WholeNumber(0, MAX_PORT),
    0,
    "a free port"};

const FlagDef NO_BROWSER{{"--no-browser", 0, "", G::OUTPUT,
                          "only print the editor's address; do not open it in a browser"}};

const FlagDef LIST{{"--list", 0, "", G::OUTPUT, "list the checks instead of running them"}};

const FlagDef IN_PROCESS{{"--in-process", 0, "", G::OUTPUT,
                          "run every check in this process, not each in a child of its own (for a debugger)"}};

// The level most plug-ins in development should meet; 10 is for a release.
const OptionDef<int> LEVEL{
    {"--level", 0, "N", G::OUTPUT, "take the checks of this level and below: 1 the basic ones, 10 every one"},
    WholeNumber(1, MAX_CHECK_LEVEL),
    5};

// Every random choice of a run comes from it; without it, a run draws one and prints it.
const OptionDef<int> SEED{
    {"--seed", 0, "N", G::OUTPUT, "draw every random choice of the checks from this seed, as a run prints it, to repeat that run"},
    WholeNumber(0, INT_MAX),
    -1,
    "a new one each run"};

// Shares the short letter j with THREADS, so one command cannot offer both without a clash.
const OptionDef<int> JOBS{
    {"--jobs", 'j', "N", G::OUTPUT, "run this many checks at once, each in its child process"},
    WholeNumber(1, MAX_CHECK_JOBS),
    1};

// A whole factor from 1 up can lengthen a timeout but not shorten it: with 3, a check allowed 10
// seconds gets 30.
const OptionDef<int> TIMEOUT_FACTOR{
    {"--timeout-factor", 0, "N", G::OUTPUT,
     "give every check N times its timeout, and its slow mark with it: for a plug-in under a sanitizer or valgrind, or a busy machine"},
    WholeNumber(1, MAX_TIMEOUT_FACTOR),
    1};

const FlagDef WERROR{{"--werror", 0, "", G::OUTPUT, "count a warning (a check that passed, but slowly) as a failure"}};

// Spelled like JSON but tied to another schema, so a command must take the one that matches what
// it prints.
const FlagDef REPORT_JSON{{"--json", 0, "", G::OUTPUT,
                           "print JSON for scripts instead of text (its schema is docs/validate.schema.json)"}};

const OptionDef<std::string> JUNIT{
    {"--junit", 0, "FILE", G::OUTPUT, "also write the results as a JUnit XML file, for CI systems. " REPLACING},
    AnyText("a file"),
    "",
    ""};

// The rule is given only a description and no list of checks, so an id that names no check has to
// be caught by whoever reads the value.
const OptionDef<std::string> ONLY{
    {"--only", 0, "ID", G::OUTPUT, "take only this check (by its id, as --list shows it); may be given again"},
    AnyText("a check id"),
    "",
    ""};

// The rule does not split ID from REASON, so the command that takes the value has to find the "="
// itself.
const OptionDef<std::string> SKIP{
    {"--skip", 0, "ID=REASON", G::OUTPUT, "report this check as skipped, with the reason, rather than run it; may be given again"},
    AnyText("a check id and a reason"),
    "",
    ""};

const OptionDef<std::string> PLUGIN{
    {"--plugin", 0, "PATH", G::TEXTURE, "the plug-in library to load; without it, the one LUMATIDE_PLUGIN names, else the one "
     "installed in ../lib/lumatide/ from this program's folder, else the one beside this program"},
    AnyText("a plug-in file"),
    "",
    ""};

const OptionDef<std::string> SCENE{
    {"--scene", 0, "FILE", G::TEXTURE,
     "start from the texture saved in FILE by 'scene save' instead of a new one; --set, "
     "--key and --map then change it"},
    AnyText("a scene file"),
    "",
    ""};

// The default is a blank edit, there because the definition needs a value; it is not one to apply
// when the option is absent.
const OptionDef<ParameterEdit> SET{
    {"--set", 0, "NAME=VALUE", G::TEXTURE,
     "set a parameter, at time 0 (repeatable). NAME as 'info' lists it, in any case, with or "
     "without spaces or dashes (ux-phase, \"UX Phase\"); high and low name the two colors. "
     "A color is R,G,B from 0 to 1 (linear), or #RRGGBB or #RGB in sRGB, converted to linear."},
    ParameterSetting(),
    {},
    ""};

// With ux-phase@0=0 and ux-phase@1s=6.28 the value at 2400 ticks, halfway, is 3.14, and from 4800
// ticks on it stays 6.28.
const OptionDef<ParameterEdit> KEY{
    {"--key", 0, "NAME@TIME=VALUE", G::TEXTURE,
     "add an animation key (repeatable) at TIME: T ticks, Nf frames at --fps or Xs seconds "
     "(ux-phase@0=0, ux-phase@1s=6.28, high@10f=1,0,0); values are linear between keys and "
     "hold still before the first and after the last"},
    ParameterKey(),
    {},
    ""};

const OptionDef<MapEdit> MAP{
    {"--map", 0, "SLOT=KIND", G::TEXTURE,
     "give the high or low input a new sub-map: checker, solid or lumatide (another Lumatide "
     "texture), each with its defaults; none removes it"},
    SubMap(),
    {},
    ""};

// The limits are those of the U offset, applied to V as well.
const OptionDef<Vector2> OFFSET{
    {"--offset", 0, "U,V", G::TEXTURE,
     "move the texture: its coordinates are u + U and v + V (so 0.5,0 shifts the pattern left "
     "by half a tile); the coordinate generator's Offset U and Offset V, at time 0, animated "
     "with --key offset-u@TIME=U"},
    Pair(standin::MappingLimits::Of(standin::StdUVGen::PARAM_U_OFFSET)),
    {},
    "0,0"};

// The neutral value is 1 and not 0, so the default is spelled out. 2,1 fits the pattern twice
// across and once up.
const OptionDef<Vector2> TILING{
    {"--tiling", 0, "U,V", G::TEXTURE,
     "repeat the texture U times across and V times up the picture; Tiling U and Tiling V"},
    Pair(standin::MappingLimits::Of(standin::StdUVGen::PARAM_U_TILING)),
    {1.0f, 1.0f},
    "1,1"};

// The rule hands on the degrees as typed; turning them into the radians the parameter keeps, 90
// into about 1.5708, is left to the code that sets it.
const OptionDef<float> ANGLE{
    {"--angle", 0, "DEGREES", G::TEXTURE,
     "turn the coordinates about the map's centre (0.5, 0.5) by DEGREES counter-clockwise, so "
     "the pattern turns clockwise; Angle, kept in radians and shown in degrees"},
    NumberIn(standin::MappingLimits::Of(standin::StdUVGen::PARAM_ANGLE)),
    0.0f,
    "0"};

const FlagDef SEAMLESS{{"--seamless", 0, "", G::TEXTURE,
                        "make the picture tile in both directions: UX Iter and VY Iter snap to "
                        "the nearest value that fits a whole number of waves across the "
                        "picture (with its tiling), phases kept; stderr says what changed"}};

const OptionDef<TimeSpec> TIME{
    {"--time", 't', "T", G::TIME,
     "the time to render: T ticks (4800 a second), Nf frames at --fps or Xs seconds"},
    Time(),
    {},
    "0"};

// Takes the whole range of int, so frames before 0 are allowed: frame -10 at 30 frames a second is
// at -1600 ticks.
const OptionDef<int> FRAME{
    {"--frame", 0, "F", G::TIME, "the frame to render, at --fps (instead of --time)"},
    WholeNumber(Whole::min(), Whole::max()),
    0};

const OptionDef<int> FPS{
    {"--fps", 0, "N", G::TIME,
     "frames a second, for frame numbers: frame f is at f x 4800 / N ticks"},
    FrameRate(),
    DEFAULT_FPS};

// At 30 frames a second the default ends at 29 x 160 = 4640 ticks, one frame short of a full
// second, so an animation that repeats each second does not show its first frame twice.
const OptionDef<FrameRange> FRAMES{
    {"--frames", 0, "A..B", G::TIME, "the frames to render, at --fps: frame f at time f x 4800 / fps ticks"},
    Frames(),
    {0, 29},
    "0..29"};

// hardware_concurrency() may return 0 when it cannot tell, which the max raises to one thread. It
// is written 1u because std::max needs both arguments of one type.
const OptionDef<int> THREADS{
    {"--threads", 'j', "N", G::PERFORMANCE, "threads sharing the rows of each picture"},
    WholeNumber(1, MAX_THREADS),
    static_cast<int>(std::max(1u, std::thread::hardware_concurrency())),
    "one per core"};

// zlib's own default, so the default render's bytes stay as they were.
const OptionDef<int> PNG_LEVEL{
    {"--png-level", 0, "L", G::PERFORMANCE,
     "PNG compression, 0 (stored, fastest, largest) to 9 (slowest, smallest)"},
    WholeNumber(0, 9),
    standin::DEFAULT_PNG_LEVEL};

// Level 0 would store the blocks, as --compression none does.
const OptionDef<int> ZIP_LEVEL{
    {"--zip-level", 0, "L", G::PERFORMANCE,
     "OpenEXR ZIP and ZIPS compression, libdeflate's level, 1 (fastest) to 9 (slowest, "
     "smallest). 1 is a sixth faster than 4 and makes the texture's colors at most 2% "
     "larger (--channel mono 2%, a flat picture a tenth); 5 to 9 a tenth slower for 1% less"},
    WholeNumber(1, 9),
    DEFAULT_ZIP_LEVEL};
}  // namespace options

}  // namespace lumatide_host
