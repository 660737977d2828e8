#pragma once
// Every option of lumatide-host, each defined once: names, group, value rule with its range,
// default and help. Commands take them through the settings they share (TextureSettings,
// RenderSettings) or bind them themselves; the range checks and error wording, --help, the
// manual page and the bash completion all come from these definitions.
//
// To add an option: define it here, in its group; give the settings (or command) that use it
// a field and one Bind line in their Define. Every command using those settings then takes
// it, and its help, manual page and completion follow by themselves.
#include <string>

#include "app/output/frame_pattern.h"
#include "app/output/image_writer.h"
#include "app/cli/option_def.h"
#include "app/options/texture_edits.h"
#include "app/cli/time_text.h"
#include "standin/maps/mapping_limits.h"
#include "standin/sample/sample_scene.h"

namespace lumatide_host {

// Limits of the options' values.
constexpr int MAX_SIDE = 16384;            // render and animate: pixels a side
constexpr int MAX_PREVIEW_SIDE = 65535;    // what the bitmap description's 16 bits hold
constexpr int MAX_THREADS = 1024;          // render threads
constexpr int MAX_PANEL_SCALE = 8;         // picture pixels per screen pixel
constexpr int MAX_PORT = 65535;            // edit: the server's TCP port
constexpr int MAX_SAMPLE_SIDE = 4096;      // sample: pixels a side
constexpr int MAX_SAMPLES = 8;             // sample: rays per side of a pixel
constexpr int MAX_CHECK_LEVEL = 10;       // validate: the strictest level
constexpr int MAX_CHECK_JOBS = 64;        // validate: checks run at once
constexpr int MAX_TIMEOUT_FACTOR = 100;   // validate: times each check's own timeout
constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// "from 0.001 to 100000": the values a coordinate generator's parameter takes, as options and
// their errors say it.
std::string LimitsText(const standin::MappingLimits& limits);

namespace options {
// Output
extern const OptionDef<std::string> OUT_IMAGE;    // render
extern const OptionDef<FramePattern> OUT_FRAMES;  // animate
extern const OptionDef<std::string> OUT_PREVIEW;  // preview
extern const OptionDef<std::string> OUT_PANEL;    // panel
extern const OptionDef<std::string> OUT_SAMPLE;   // sample
extern const OptionDef<int> SIZE;                 // render, animate: both sides
extern const OptionDef<int> WIDTH;
extern const OptionDef<int> HEIGHT;
extern const OptionDef<int> PREVIEW_SIZE;
extern const OptionDef<int> SAMPLE_SIZE;
extern const OptionDef<standin::SampleObject> OBJECT;  // sample: what the texture is seen on
extern const OptionDef<standin::SampleCamera> CAMERA;
extern const OptionDef<int> SAMPLES;
extern const OptionDef<int> PANEL_SCALE;
extern const OptionDef<std::string> PANEL_FONT;
extern const FlagDef QUIET;
extern const OptionDef<standin::RenderChannel> CHANNEL;  // render, animate: what a picture holds
extern const OptionDef<float> BUMP_SCALE;
extern const OptionDef<Vector2> RANGE;  // mono and bump: the height's remap
extern const OptionDef<bool> NORMAL_Y_DOWN;
extern const OptionDef<int> DEPTH;  // how its file stores it
extern const FlagDef SRGB;
extern const FlagDef HALF;
extern const OptionDef<ExrCompression> COMPRESSION;
extern const FlagDef JSON;  // info, scene info
extern const OptionDef<int> PORT;  // edit
extern const FlagDef NO_BROWSER;
extern const FlagDef LIST;  // validate
extern const FlagDef IN_PROCESS;
extern const OptionDef<int> LEVEL;
extern const OptionDef<int> SEED;
extern const OptionDef<int> JOBS;
extern const OptionDef<int> TIMEOUT_FACTOR;
extern const FlagDef WERROR;
extern const FlagDef REPORT_JSON;
extern const OptionDef<std::string> JUNIT;
extern const OptionDef<std::string> ONLY;
extern const OptionDef<std::string> SKIP;

// Texture
extern const OptionDef<std::string> PLUGIN;
extern const OptionDef<std::string> SCENE;
extern const OptionDef<ParameterEdit> SET;
extern const OptionDef<ParameterEdit> KEY;
extern const OptionDef<MapEdit> MAP;
extern const OptionDef<Vector2> OFFSET;  // the coordinate generator's
extern const OptionDef<Vector2> TILING;
extern const OptionDef<float> ANGLE;
extern const FlagDef SEAMLESS;

// Time
extern const OptionDef<TimeSpec> TIME;
extern const OptionDef<int> FRAME;
extern const OptionDef<int> FPS;
extern const OptionDef<FrameRange> FRAMES;

// Performance
extern const OptionDef<int> THREADS;
extern const OptionDef<int> PNG_LEVEL;  // render, animate
extern const OptionDef<int> ZIP_LEVEL;  // render, animate
}  // namespace options

}  // namespace lumatide_host
