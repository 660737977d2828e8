/*
 * Holds the values of one render invocation: Define receives the command line, Check tests the
 * parsed values, and Run uses them. The accessors let other code read the same settings without
 * being able to change them.
 */
#pragma once
// lumatide-host render: the texture at one time, to one image file.
#include <string>

#include "app/cli/command.h"
#include "app/options/picture_settings.h"
#include "app/options/render_settings.h"
#include "app/options/texture_settings.h"

namespace lumatide_host {

class RenderCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

  // These return references into the command itself, so they stay usable only while it lives.
  const RenderSettings& Render() const { return render; }
  const PictureSettings& Picture() const { return picture; }
  const TextureSettings& Texture() const { return texture; }
  const std::string& Out() const { return out; }

 private:
  RenderSettings render;
  PictureSettings picture;
  TextureSettings texture{true};
  std::string out;
};

}  // namespace lumatide_host
