#pragma once
// The texture being edited in the browser: the material editor showing its panel, the page
// windows as the page script draws them, and the user's gestures made on the live controls.
// Every gesture goes through the stand-in's controls and window messages, as the host's own
// controls would send them, so the texture's parameter block is the one state there is.
//
// Not thread-safe: the window system belongs to one thread at a time; the server serialises.
#include <nlohmann/json.hpp>

#include <string>

#include "app/plugin_texture.h"
#include "standin/material_editor.h"

// The most spinner steps one drag message may carry; a page moves a few at a time.
constexpr int MAX_DRAG_STEPS = 10000;

class EditorSession {
 public:
  explicit EditorSession(PluginTexture& plugin);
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
  // ("steps"), release ("keep"), text ("text"), pick ("color": [r, g, b], "complete"), click.
  // "" when it was made; otherwise why it was refused, and nothing changed.
  std::string Apply(const nlohmann::json& edit);

  // The texture being edited and the editor's time, for pictures of it.
  TextureMap& Texture() { return plugin.Map(); }
  TimeTick Time() { return editor.GetCurrentTime(); }

 private:
  HWND Page(const nlohmann::json& edit, std::string& error) const;

  PluginTexture& plugin;
  MaterialEditor editor;
  HINSTANCE module = nullptr;
};
