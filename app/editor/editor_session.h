#pragma once
// The texture being edited in the browser: the material editor showing its panel, the page
// windows as the page script draws them, and the user's gestures made on the live controls.
// Every gesture goes through the stand-in's controls and window messages, as the host's own
// controls would send them, so the texture's parameter block is the one state there is.
//
// Not thread-safe: the window system belongs to one thread at a time; the server serialises.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/loading/plugin_texture.h"
#include "standin/editor/material_editor.h"
#include "standin/sample/sample_scene.h"

namespace lumatide_host {

// The most spinner steps one drag message may carry; a page moves a few at a time.
constexpr int MAX_DRAG_STEPS = 10000;
// The largest side of an exported render, in pixels (the page offers 512 to 4096).
constexpr int MAX_EXPORT_SIDE = 4096;

// The kinds of map the map buttons offer, as the material editor's browser lists them.
inline constexpr const char* EDITOR_MAP_CHOICES[] = {"none", "checker", "solid"};
// The sample objects the editor offers, in SampleObject's order.
inline constexpr const char* EDITOR_SAMPLE_CHOICES[] = {"sphere", "plane", "cube"};

class EditorSession {
 public:
  // folder: where Save and Export write, and nowhere else.
  EditorSession(PluginTexture& plugin, std::string folder);
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;
  ~EditorSession();

  // Opens the texture's panel; false with a one-line error when it opens no page.
  bool Open(std::string& error);

  // The pages and their controls as the window system holds them now: each control's class,
  // id, text, template rectangle in pixels, and a spinner's value and limits or a swatch's
  // color.
  nlohmann::json State() const;

  // One gesture: {"page": P, "control": ID, "gesture": G, ...}, G one of press, drag
  // ("steps"), release ("keep"), text ("text"), pick ("color": [r, g, b], "complete"), click;
  // or {"gesture": "choose", "slot": S, "map": KIND} answering the offer of a map button's
  // click, with a kind of EDITOR_MAP_CHOICES. "" when it was made; otherwise why it was
  // refused, and nothing changed. What the user is told beside the new state goes into
  // reply: a click that made the editor offer a sub-map slot sets "offer" to {"slot": S,
  // "name": the slot's name, "choices": [...]}; a typed number the spinner kept within its
  // limits sets "notice" to a line saying so.
  std::string Apply(const nlohmann::json& edit, nlohmann::json& reply);
  // The editor's time and the host's Animate mode: {"time": TICKS, "animate": BOOL}, either
  // may be left out. With Animate on, an edit at a time other than 0 sets a key there.
  // "" when made, otherwise why not, and nothing changed.
  std::string SetTime(const nlohmann::json& request);
  // {"object": KIND}, a kind of EDITOR_SAMPLE_CHOICES: what the sample shows the texture on.
  // Not an edit of the texture, so no undo entry. "" when made, otherwise why not.
  std::string SetSampleObject(const nlohmann::json& request);
  // {"name": NAME}: the scene, or the render at the editor's time as a .png or .exr picture
  // ({"size": N} sides of 1 to MAX_EXPORT_SIDE pixels, EDITOR_RENDER_SIZE without it),
  // written to the file NAME in the folder through a temporary file renamed over it; a scene
  // is named as for scene save (no picture's name; .lts added to a name without an
  // extension). "" when written, with wrote the file's name; otherwise why not.
  std::string Save(const nlohmann::json& request, std::string& wrote);
  std::string Export(const nlohmann::json& request, std::string& wrote);
  // The host's Undo and Redo; "" when made, otherwise why not.
  std::string Undo();
  std::string Redo();

  // Bitmap resource id of the panel's module as a PNG; false with a one-line error.
  bool BitmapPng(int id, std::vector<std::uint8_t>& png, std::string& error) const;

  // The texture being edited and the editor's time, for pictures of it.
  TextureMap& Texture() { return plugin.Map(); }
  TimeTick Time() { return editor.GetCurrentTime(); }
  standin::SampleObject SampleObject() const { return sampleObject; }

 private:
  HWND Page(const nlohmann::json& edit, std::string& error) const;
  std::string Choose(const nlohmann::json& edit);
  // Undo or Redo (what: its name for the user).
  std::string Step(std::optional<std::string> (standin::MaterialEditor::*step)(), const char* what);
  // The names of the undo entries, the next to undo last, and of the undone ones, the next to
  // redo first, as the host's Undo and Redo show them.
  nlohmann::json UndoState() const;
  // The parameters that have keys: their names and key times.
  nlohmann::json Keys() const;

  // The path in the folder of the request's "name", or "" with error set.
  std::string FileOf(const nlohmann::json& request, std::string& error) const;

  PluginTexture& plugin;
  std::string folder;
  standin::MaterialEditor editor;
  HINSTANCE module = nullptr;
  std::optional<int> offered;  // the sub-map slot the last click offered, until chosen
  standin::SampleObject sampleObject = standin::SampleObject::SPHERE;
};

}  // namespace lumatide_host
