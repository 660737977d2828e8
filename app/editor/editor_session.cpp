/*
 * Turns JSON requests into gestures on a texture's live panel, and the panel's windows back into
 * JSON. Open comes first: its painting loads the controls that State reads. Apply finds the page
 * and control, matches the gesture to the control's kind, makes it and pumps messages, so the next
 * State shows the result. A button's click may leave a slot in offered, which a later "choose"
 * request spends. Open holds on the shared undo stack mark a gesture in progress; until it ends,
 * time changes, undo, redo and map choices are refused. The request methods return a refusal as
 * text and "" for success.
 */
#include "app/editor/editor_session.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "app/drawing/dib_image.h"
#include "app/editor/editor_pictures.h"
#include "app/editor/folder_file.h"
#include "app/output/frame_renderer.h"
#include "app/output/image_writer.h"
#include "app/cli/number_text.h"
#include "app/cli/scene_name.h"
#include "app/loading/parameter_values.h"
#include "host/custom_controls.h"
#include "host/paramblock.h"
#include "standin/editor/panel_gesture.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/windowing/module_resources.h"
#include "standin/images/png_writer.h"
#include "standin/files/own_files_only.h"
#include "standin/files/replacing_file.h"
#include "standin/scene/scene_file.h"
#include "standin/windowing/spinner_control.h"
#include "standin/base/printable_text.h"
#include "standin/objects/undo_stack.h"
#include "standin/windowing/window_system.h"

namespace lumatide_host {

using nlohmann::json;

namespace {
// A RECT's right and bottom edges lie just outside it, so plain differences give the size: left 10
// and right 60 make a width of 50.
json Rect(const RECT& r) {
  return {{"x", r.left}, {"y", r.top}, {"width", r.right - r.left}, {"height", r.bottom - r.top}};
}

// Red sits in the lowest byte, as in a Windows COLORREF: 0x00FF8000 gives [0, 128, 255].
json RgbJson(DWORD packed) {
  return json::array({packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF});
}

// The swatch's packed linear bytes as the sRGB hex that info and --set use, so that a hex
// copied from the editor's picker means the same color everywhere.
std::string HexOfPacked(DWORD packed) {
  ParameterValue value;
  value.color = true;
  // Byte i of the packed color, counted from the lowest, becomes channel i, scaled from 0 to 255
  // down to 0 to 1.
  for (int i = 0; i < 3; ++i) value.v[i] = static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f;
  return HexOf(value);
}

// An sRGB hex color, as --set reads it, packed into the linear bytes a swatch holds.
std::optional<DWORD> PackedOfHex(const json& hex) {
  // Anything but a text that parses as a hex color ends here, so c is read below only after
  // ParseHexColor has filled it.
  Color c;
  if (!hex.is_string() || !ParseHexColor(hex.get<std::string>(), c)) return std::nullopt;
  DWORD packed = 0;
  int shift = 0;
  for (const float channel : {c.r, c.g, c.b}) {  // each in [0, 1]: the hex holds no other
    // Rounds to the nearest byte: a channel of 0.5 gives 127.5 and is stored as 128, where
    // truncation would give 127.
    packed |= static_cast<DWORD>(std::lround(channel * 255.0f)) << shift;
    shift += 8;
  }
  return packed;
}

// A whole number of JSON from lo to hi. Numbers arrive as either kind of integer; one too
// large for long long is out of range rather than wrapped to a negative.
std::optional<long long> WholeIn(const json& n, long long lo, long long hi) {
  // The caller must have made sure that n is an integer, since get would quietly cut a fraction
  // off. The JSON parser stores non-negative numbers as unsigned and negative ones as signed,
  // hence the two branches.
  if (n.is_number_unsigned()) {
    const auto u = n.get<unsigned long long>();
    // A negative hi is tested first, because cast to unsigned it would become huge and let every
    // number pass. Page relies on this: with no pages it asks for 0 to -1. Past this line u is at
    // most hi, so the casts back to long long are exact.
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return std::nullopt;
    return static_cast<long long>(u) < lo ? std::nullopt
                                          : std::optional<long long>(static_cast<long long>(u));
  }
  // Reached for signed integers, where both bounds compare directly.
  const auto v = n.get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// A color as [r, g, b] with whole channels 0 to 255, packed as the swatches keep it.
std::optional<DWORD> Packed(const json& color) {
  // Packing matches what RgbJson unpacks: [255, 128, 0] becomes 0x0080FF. A channel of 1.0 is
  // refused, since JSON holds it as a float.
  if (!color.is_array() || color.size() != 3) return std::nullopt;
  DWORD packed = 0;
  for (int i = 0; i < 3; ++i) {
    const json& c = color[static_cast<std::size_t>(i)];
    const auto v = c.is_number_integer() ? WholeIn(c, 0, 255) : std::nullopt;
    if (!v) return std::nullopt;
    packed |= static_cast<DWORD>(*v) << (8 * i);
  }
  return packed;
}

// The member of an object, if it has one of the kind asked.
const json* Member(const json& object, const char* name, json::value_t kind) {
  // A missing member and one of the wrong kind both give nullptr; callers that must tell them
  // apart also ask contains. The pointer leads into the caller's JSON and is good only as long as
  // that lives and stays unchanged.
  const auto it = object.find(name);
  if (it == object.end()) return nullptr;
  if (it->type() == kind) return &*it;
  // Whole numbers arrive as either kind of integer.
  if (kind == json::value_t::number_integer && it->is_number_integer()) return &*it;
  return nullptr;
}
}  // namespace

// The resource lookup handed to the editor also notes which module was asked, and BitmapPng later
// loads from that module. The lambda keeps this, so the session must stay at one address; the
// deleted copy operations see to that.
EditorSession::EditorSession(PluginTexture& plugin, std::string folder)
    : plugin(plugin),
      folder(std::move(folder)),
      editor([this](HINSTANCE m, std::uint16_t type, std::uint16_t id) {
        module = m;
        return standin::FindModuleResource(m, type, id);
      }) {}

EditorSession::~EditorSession() {
  editor.CloseTexture();
  // The entries refer to the texture and its maps, whose code the plug-in's library holds:
  // none may outlive the session, which ends before the library is unloaded.
  standin::UndoStack::Instance().Clear();
}

bool EditorSession::Open(std::string& error) {
  // A texture that opens without a single page counts as a failure too, since there would be
  // nothing to draw or edit.
  if (!editor.OpenTexture(&plugin.Map()) || editor.RollupPages().empty()) {
    error = "the texture opened no panel page";
    if (!editor.LastError().empty()) error += ": " + editor.LastError();
    return false;
  }
  // Pages are painted when first shown, and the panel loads its controls then.
  for (const standin::MaterialEditor::RollupPage& page : editor.RollupPages()) {
    // A null rectangle marks the whole window for repainting; the pump after the loop delivers
    // those paints. Without both steps the first State would describe controls the panel has not
    // loaded yet.
    InvalidateRect(page.window, nullptr, TRUE);
  }
  standin::WindowSystem::Instance().PumpMessages();
  return true;
}

// Built afresh from the window system on each call, with nothing cached here, so messages must
// have been pumped beforehand for it to be current. A handle that no longer finds its window is
// left out.
json EditorSession::State() const {
  const standin::WindowSystem& ws = standin::WindowSystem::Instance();
  json pages = json::array();
  for (const standin::MaterialEditor::RollupPage& page : editor.RollupPages()) {
    const std::optional<standin::Window> window = ws.Find(page.window);
    if (!window) continue;
    json controls = json::array();
    for (HWND child : window->children) {
      const std::optional<standin::Window> c = ws.Find(child);
      if (!c) continue;
      json control = {{"id", c->id},
                      {"class", c->className},
                      {"text", c->text},
                      {"style", c->style},
                      {"rect", Rect(c->rect)}};
      // The key is absent for a control whose title is no resource.
      if (c->titleResource) control["bitmap"] = *c->titleResource;
      // What kind of control this is comes from asking each control class for the handle, not from
      // the class name. The optional keys below therefore also tell the page which kind it has.
      if (standin::SpinnerControl* s = standin::SpinnerControl::Find(child)) {
        control["value"] = s->GetFloatValue();
        control["minimum"] = s->Minimum();
        control["maximum"] = s->Maximum();
        control["scale"] = s->Scale();
        // The id of the text field paired with the spinner, so that the page can join the two;
        // left out when that window is not found.
        const std::optional<standin::Window> edit = ws.Find(s->EditWindow());
        if (edit) control["edit"] = edit->id;
      }
      if (standin::ColorSwatchControl* s = standin::ColorSwatchControl::Find(child)) {
        // The same color twice: "color" holds the swatch's own linear bytes and "hex" their sRGB
        // form. A pick accepts either form back.
        control["color"] = RgbJson(s->GetColor());
        control["hex"] = HexOfPacked(s->GetColor());
        control["name"] = s->Name();
      }
      controls.push_back(std::move(control));
    }
    const RECT& r = window->rect;
    pages.push_back({{"title", page.title},
                     {"width", r.right - r.left},
                     {"height", r.bottom - r.top},
                     {"controls", std::move(controls)}});
  }
  // The cast is there because GetCurrentTime is not a const method while State is. The sample's
  // name is looked up by its enum value, so EDITOR_SAMPLE_CHOICES must keep the enum's order.
  json state = {{"pages", std::move(pages)},
                {"maps", EDITOR_MAP_CHOICES},
                {"time", const_cast<standin::MaterialEditor&>(editor).GetCurrentTime()},
                {"animate", AnimateMode()},
                {"keys", Keys()},
                {"sample", {{"object", EDITOR_SAMPLE_CHOICES[static_cast<int>(sampleObject)]},
                            {"choices", EDITOR_SAMPLE_CHOICES}}}};
  // Merges "undo" and "redo" in as top-level keys beside "pages".
  state.update(UndoState());
  return state;
}

// Parameters without keys are skipped, so a texture with no animation gives an empty array, as
// does one without a parameter block. An entry looks like {"name": N, "times": [0, 800]}.
json EditorSession::Keys() const {
  json keys = json::array();
  IParamBlock* block = plugin.Parameters();
  if (!block) return keys;
  for (const ParameterRecord& p : ReadParameters(*block)) {
    if (p.keys.empty()) continue;
    json times = json::array();
    for (const ParameterRecord::Key& k : p.keys) times.push_back(k.time);
    keys.push_back({{"name", p.name}, {"times", std::move(times)}});
  }
  return keys;
}

std::string EditorSession::SetTime(const json& request) {
  if (!request.is_object()) return "the time must be a JSON object";
  // Both members are checked before either is applied, so a bad "animate" cannot leave the time
  // already moved.
  const json* time = Member(request, "time", json::value_t::number_integer);
  const json* animate = Member(request, "animate", json::value_t::boolean);
  if (request.contains("time") && !time) return "\"time\" must be a whole number of ticks";
  if (request.contains("animate") && !animate) return "\"animate\" must be true or false";
  if (time) {
    // The range is that of TimeTick itself, which makes the narrowing cast below exact.
    const auto t = WholeIn(*time, std::numeric_limits<TimeTick>::min(),
                           std::numeric_limits<TimeTick>::max());
    if (!t) {
      return "\"time\" must lie on the host's time line, " +
             std::to_string(std::numeric_limits<TimeTick>::min()) + " to " +
             std::to_string(std::numeric_limits<TimeTick>::max()) + " ticks";
    }
    // The time stays put while a gesture holds the undo stack open. Returning here also leaves
    // Animate as it was, because it is set afterwards.
    if (standin::UndoStack::Instance().OpenHolds() > 0)
      return "a gesture is under way: finish it first";
    editor.SetCurrentTime(static_cast<TimeTick>(*t));
  }
  if (animate) SetAnimateMode(animate->get<bool>());
  // The panel follows the time at its next paint.
  standin::WindowSystem::Instance().PumpMessages();
  return "";
}

std::string EditorSession::SetSampleObject(const json& request) {
  // A request that is no object, or has no text "object", leaves the pointer null; the loop then
  // never runs and the error below answers.
  const json* object = request.is_object() ? Member(request, "object", json::value_t::string) : nullptr;
  for (int i = 0; object && i < static_cast<int>(std::size(EDITOR_SAMPLE_CHOICES)); ++i) {
    if (object->get<std::string>() == EDITOR_SAMPLE_CHOICES[i]) {
      // The position in the list is the enum's value: "cube" is at 2 and becomes SampleObject 2.
      // Reordering either one alone would show the wrong object.
      sampleObject = static_cast<standin::SampleObject>(i);
      return "";
    }
  }
  return "\"object\" must be \"sphere\", \"plane\" or \"cube\"";
}

// The same two lists go into every State, so each tab's undo and redo names follow the stack.
json EditorSession::UndoState() const {
  const standin::UndoStack& undo = standin::UndoStack::Instance();
  return {{"undo", undo.EntryNames()}, {"redo", undo.RedoNames()}};
}

std::string EditorSession::FileOf(const json& request, std::string& error) const {
  const json* name = request.is_object() ? Member(request, "name", json::value_t::string) : nullptr;
  if (!name) {
    error = "\"name\" must be a file name";
    return "";
  }
  std::string path;
  // An empty string can stand for failure because a path that was built holds at least the slash
  // between folder and name.
  return FileInFolder(folder, name->get<std::string>(), path, error) ? path : "";
}

std::string EditorSession::Save(const json& request, std::string& wrote) {
  // A scene is named as for scene save: no picture's name, .lts for a name without an ending.
  const json* name = request.is_object() ? Member(request, "name", json::value_t::string) : nullptr;
  // A missing name is not refused here: the request goes on unchanged to FileOf, which words that
  // error for Save and Export alike.
  if (name) {
    if (std::string problem = SceneNameProblem(name->get<std::string>(), "Export"); !problem.empty())
      return problem;
  }
  std::string error;
  // The completed name, not the one sent, is what gets checked, written and reported: "stone"
  // becomes "stone.lts" before FileOf sees it.
  const json named = name ? json{{"name", SceneFileName(name->get<std::string>())}} : request;
  const std::string path = FileOf(named, error);
  if (path.empty()) return error;
  // Written relative to the folder opened here: no link swapped in, under the name or for the
  // folder, is followed.
  const standin::OwnFilesOnly own(folder);
  if (!own.Opened(error)) return error;
  if (!standin::ReplacingFile::Check(path, error)) return error;
  if (!standin::SceneFile::Save(&plugin.Map(), path, error)) return error;
  // Set last, so that a failed save leaves wrote untouched. The key exists, since FileOf found the
  // name in this same object.
  wrote = named["name"].get<std::string>();
  return "";
}

std::string EditorSession::Export(const json& request, std::string& wrote) {
  std::string error;
  const std::string path = FileOf(request, error);
  if (path.empty()) return error;
  ImageFormat format;
  // The file's ending picks the format; it is settled before any rendering, which is the slow
  // part.
  if (!ImageFormatOf(path, format)) return "name a .png or an .exr picture";
  long long side = EDITOR_RENDER_SIZE;
  // Only an absent "size" takes the default. One that is present but wrong, such as the text "512"
  // or the number 5000, is refused rather than replaced.
  if (request.contains("size")) {
    const json* size = Member(request, "size", json::value_t::number_integer);
    const auto n = size ? WholeIn(*size, 1, MAX_EXPORT_SIDE) : std::nullopt;
    if (!n) return "\"size\" must be a whole number of pixels from 1 to " + std::to_string(MAX_EXPORT_SIDE);
    side = *n;
  }
  const standin::OwnFilesOnly own(folder);  // as for Save
  if (!own.Opened(error)) return error;
  FrameRenderer renderer(static_cast<int>(side), static_cast<int>(side), 1);
  if (!renderer.RenderToFile(plugin.Map(), editor.GetCurrentTime(), path, format, error)) {
    return error;
  }
  // Indexing a const object requires the key to exist, and FileOf has already proved that it does.
  wrote = request["name"].get<std::string>();
  return "";
}

std::string EditorSession::Undo() {
  return Step(&standin::MaterialEditor::Undo, "undo");
}

std::string EditorSession::Redo() {
  return Step(&standin::MaterialEditor::Redo, "redo");
}

std::string EditorSession::Step(std::optional<std::string> (standin::MaterialEditor::*step)(),
                                const char* what) {
  // An undo or redo in the middle of a gesture would act on a stack whose newest change is still
  // open.
  if (standin::UndoStack::Instance().OpenHolds() > 0)
    return "a gesture is under way: finish it first";
  // An empty result means the stack had no entry to step over; the name returned otherwise is not
  // needed here.
  if (!(editor.*step)()) return std::string("there is nothing to ") + what;
  // The restored values reach the panel as outside changes: it reloads at its next paint.
  standin::WindowSystem::Instance().PumpMessages();
  return "";
}

// Uses the module noted by the constructor's lookup, so the panel has to have asked for a resource
// first.
bool EditorSession::BitmapPng(int id, std::vector<std::uint8_t>& png, std::string& error) const {
  DibImage image;
  if (!image.Load(module, id, error)) return false;
  standin::PngLayout layout;
  layout.width = image.Width();
  layout.height = image.Height();
  // The encoder asks for one row at a time through the callback, which writes red, green and blue
  // for each pixel: a bitmap 16 pixels wide fills 48 samples.
  const standin::PngWriteResult made = standin::EncodePng(
      layout,
      [&image](int y, std::uint16_t* samples) {
        for (int x = 0; x < image.Width(); ++x) {
          const Rgb c = image.At(x, y);
          *samples++ = c.r;
          *samples++ = c.g;
          *samples++ = c.b;
        }
      },
      png);
  if (!made.ok) error = made.error;
  return made.ok;
}

std::string EditorSession::Choose(const json& edit) {
  const json* slot = Member(edit, "slot", json::value_t::number_integer);
  const json* kind = Member(edit, "map", json::value_t::string);
  if (!slot) return "\"slot\" must be the slot a map button offered";
  // With both bounds set to the offered slot, WholeIn is an equality test that also copes with
  // either integer kind and with numbers too large for an int.
  if (!offered || !WholeIn(*slot, *offered, *offered)) {
    return "no map button offered slot " + slot->dump() + ": click the button first";
  }
  // The assignment is an undo entry of its own: not inside another tab's gesture.
  if (standin::UndoStack::Instance().OpenHolds() > 0) return "a gesture is under way: finish it first";
  std::string choices;
  for (const char* c : EDITOR_MAP_CHOICES) choices += std::string(choices.empty() ? "" : ", ") + c;
  if (!kind) return "\"map\" must be one of " + choices;
  const std::string& k = kind->get_ref<const std::string&>();
  // Stays null for "none", which is how the slot is assigned no map.
  TextureMap* map = nullptr;
  if (k != "none") {
    const auto known = std::find(std::begin(EDITOR_MAP_CHOICES), std::end(EDITOR_MAP_CHOICES), k);
    if (known == std::end(EDITOR_MAP_CHOICES)) return "no map \"" + k + "\": choose " + choices;
    map = plugin.CreateMap(k);
    if (!map) return "the host could not make a " + k + " map";
  }
  if (!editor.AssignSubMap(*offered, map)) {
    // The new map went into no slot, so it is still this method's to delete.
    if (map) map->DeleteMe();
    return "the texture has no slot " + std::to_string(*offered);
  }
  // The offer is spent once a map is assigned, and a second choice needs another click on the
  // button. The refusals above return before this, so the user can choose again from the same
  // offer.
  offered.reset();
  standin::WindowSystem::Instance().PumpMessages();
  return "";
}

// Turns the request's page number into the window at that position among the editor's pages. A
// null result comes with error set.
HWND EditorSession::Page(const json& edit, std::string& error) const {
  const json* page = Member(edit, "page", json::value_t::number_integer);
  if (!page) {
    error = "\"page\" must be a page number";
    return nullptr;
  }
  const auto pages = static_cast<long long>(editor.RollupPages().size());
  const auto index = WholeIn(*page, 0, pages - 1);
  if (!index) {
    error = "no page " + page->dump() + ": the pages are 0 to " + std::to_string(pages - 1);
    return nullptr;
  }
  return editor.RollupPages()[static_cast<std::size_t>(*index)].window;
}

std::string EditorSession::Apply(const json& edit, json& reply) {
  if (!edit.is_object()) return "an edit must be a JSON object";
  const json* choose = Member(edit, "gesture", json::value_t::string);
  // Handled before the page is looked up, because the answer to an offer names a slot and carries
  // neither page nor control.
  if (choose && *choose == "choose") return Choose(edit);
  std::string error;
  HWND page = Page(edit, error);
  if (!page) return error;
  const json* id = Member(edit, "control", json::value_t::number_integer);
  const json* gesture = Member(edit, "gesture", json::value_t::string);
  if (!id) return "\"control\" must be a control id";
  if (!gesture) return "\"gesture\" must be a text";
  // Limits the id to 16 bits, so the later casts to int cannot turn a huge number into some other
  // control's id.
  const auto controlId = WholeIn(*id, 0, 0xFFFF);
  if (!controlId) return "\"control\" must be a control id from 0 to 65535, not " + id->dump();
  HWND control = standin::WindowSystem::Instance().Child(page, static_cast<int>(*controlId));
  if (!control) return "no control " + id->dump() + " on that page";
  const std::string& g = gesture->get_ref<const std::string&>();

  standin::PanelGesture made;
  // The control's kind decides which gestures are allowed and which members are read; made is
  // filled in here and sent only after every check has passed.
  const standin::ControlKind kind = standin::ControlKindOf(control);
  if (kind == standin::ControlKind::SPINNER) {
    if (g == "press") {
      made = standin::PanelGesture::Press();
    } else if (g == "drag") {
      const json* steps = Member(edit, "steps", json::value_t::number_integer);
      if (!steps) return "\"steps\" must be a whole number";
      // Negative steps drag the other way. The bound applies to a single message and also keeps
      // the cast to int exact.
      const auto n = WholeIn(*steps, -MAX_DRAG_STEPS, MAX_DRAG_STEPS);
      if (!n) {
        return "\"steps\" must be within -" + std::to_string(MAX_DRAG_STEPS) + " and " +
               std::to_string(MAX_DRAG_STEPS);
      }
      made = standin::PanelGesture::Drag(static_cast<int>(*n));
    } else if (g == "release") {
      const json* keep = Member(edit, "keep", json::value_t::boolean);
      // A release without a true or false "keep" keeps the value.
      made = standin::PanelGesture::Release(keep ? keep->get<bool>() : true);
    } else if (g == "text") {
      const json* text = Member(edit, "text", json::value_t::string);
      if (!text) return "\"text\" must be a text";
      made = standin::PanelGesture::Text(text->get<std::string>());
    } else {
      return "a spinner takes press, drag, release or text, not \"" + g + "\"";
    }
  } else if (kind == standin::ControlKind::SWATCH) {
    if (g == "press") {
      made = standin::PanelGesture::Press();
    } else if (g == "pick") {
      const auto it = edit.find("color");
      const auto hex = edit.find("hex");
      // "hex" wins when both are sent, and a malformed one is refused even if "color" is good.
      const std::optional<DWORD> color = hex != edit.end() ? PackedOfHex(*hex)
                                         : it == edit.end() ? std::nullopt
                                                            : Packed(*it);
      if (!color) {
        return "\"color\" must be [r, g, b], each a whole number from 0 to 255, or \"hex\" an "
               "sRGB color #RRGGBB";
      }
      const json* complete = Member(edit, "complete", json::value_t::boolean);
      // Without "complete" the pick counts as unfinished, the opposite default to that of "keep".
      made = standin::PanelGesture::Pick(*color, complete && complete->get<bool>());
    } else if (g == "release") {
      const json* keep = Member(edit, "keep", json::value_t::boolean);
      made = standin::PanelGesture::Release(keep ? keep->get<bool>() : true);
    } else {
      return "a swatch takes press, pick or release, not \"" + g + "\"";
    }
  } else if (kind == standin::ControlKind::BUTTON && g == "click") {
    made = standin::PanelGesture::Click();
  } else {
    return "control " + std::to_string(*controlId) + " takes no \"" + g + "\"";
  }
  // Counted before the click, so that a slot offered by this gesture can be told from earlier ones
  // by the growth of the list.
  const std::size_t offers = editor.OfferedSlots().size();
  const bool taken =
      standin::MakeGesture(page, static_cast<int>(*controlId), made) == standin::GestureResult::MADE;
  // A spinner refuses a text it cannot read as a number, and a drag or release that no press
  // began; the two get different messages.
  if (kind == standin::ControlKind::SPINNER && !taken) {
    standin::SpinnerControl* spinner = standin::SpinnerControl::Find(control);
    if (made.kind == standin::PanelGesture::TEXT) {
      return standin::QuotedName(made.text) + " is not a number: the field shows " +
             standin::SpinnerControl::Format(spinner->GetFloatValue()) + " again";
    }
    return "a spinner's " + g + " needs a press first";
  }
  float typed = 0.0f;
  // The text is parsed again to compare what was typed with what the spinner kept. With limits of
  // 0 and 100, typing 150 keeps 100 and the notice says "above the largest"; typing -5 keeps 0 and
  // it says "below the smallest". The edit still succeeds.
  if (kind == standin::ControlKind::SPINNER && made.kind == standin::PanelGesture::TEXT &&
      standin::SpinnerControl::ParseTyped(made.text, typed)) {
    standin::SpinnerControl* spinner = standin::SpinnerControl::Find(control);
    const float kept = spinner->GetFloatValue();
    if (typed != kept) {
      reply["notice"] = standin::QuotedName(made.text) + " is " +
                        (typed > kept ? "above the largest" : "below the smallest") +
                        " value this field takes: it holds " +
                        standin::SpinnerControl::Format(kept);
    }
  }
  if (kind == standin::ControlKind::SWATCH && made.kind == standin::PanelGesture::RELEASE &&
      !taken) {
    return "a swatch's release needs a press first";
  }
  if (kind == standin::ControlKind::BUTTON) {
    // A map button posts its request to the editor: delivered here, it offers a slot, whose
    // choice the page asks the user for.
    standin::WindowSystem::Instance().PumpMessages();
    // A click on any button withdraws the earlier offer, even when this one offers nothing, so a
    // late "choose" cannot fill a slot the user has moved on from.
    offered.reset();
    if (editor.OfferedSlots().size() > offers) {
      // The newest offer is the last in the list. It is remembered here because Choose accepts no
      // other slot.
      offered = editor.OfferedSlots().back();
      reply["offer"] = {{"slot", *offered},
               {"name", editor.Texture()->GetSubTexmapSlotName(*offered).str()},
               {"choices", EDITOR_MAP_CHOICES}};
    }
  }
  // What the gesture posted (repaints, reloads) is delivered before anyone looks again.
  standin::WindowSystem::Instance().PumpMessages();
  return "";
}

}  // namespace lumatide_host
