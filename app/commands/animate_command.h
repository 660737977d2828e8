#pragma once
// lumatide-host animate: a range of frames, each rendered at its own time to its own file.
#include <string>

#include "app/cli/command.h"
#include "app/output/frame_pattern.h"
#include "app/options/picture_settings.h"
#include "app/options/render_settings.h"
#include "app/options/texture_edits.h"
#include "app/options/texture_settings.h"

namespace lumatide_host {

class AnimateCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

  const FrameRange& Frames() const { return frames; }
  const FramePattern& Pattern() const { return pattern; }
  const RenderSettings& Render() const { return render; }
  const PictureSettings& Picture() const { return picture; }

 private:
  RenderSettings render;
  PictureSettings picture;
  TextureSettings texture{false};
  FrameRange frames;
  FramePattern pattern;
};

}  // namespace lumatide_host
