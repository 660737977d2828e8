// lumatide-host.exe as a user runs it on Windows: it finds the DLL beside itself, renders the
// defaults to a PNG with the Linux build's colors, and refuses what this build cannot write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/cli/exit_status.h"
#include "host/winapi.h"
#include "support/temp_folder.h"
#include "tests/support/linux_render.h"
#include "tests/windows/plugin_dll.h"
#include "tests/windows/png_chunks.h"

using namespace lumatide_host;

namespace {
// Runs lumatide-host.exe from the test program's folder with arguments; its exit status.
DWORD RunHost(const std::string& arguments) {
  const std::string dll = PluginDllPath();
  std::string line =
      "\"" + dll.substr(0, dll.find_last_of("\\/") + 1) + "lumatide-host.exe\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start " << line << ": error " << GetLastError();
    return ~DWORD{0};
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = ~DWORD{0};
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

// A channel as the frame buffer keeps it: clamped, then floor(c * 255 + 0.5).
int FrameBufferByte(float c) {
  return static_cast<int>(std::floor(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0 + 0.5));
}

TEST(WindowsHost, RendersTheDefaultsToAPngWithTheLinuxBuildsColors) {
  TempFolder folder;
  const std::string out = (folder / "render.png").string();
  constexpr int N = LINUX_RENDER_SIDE;
  ASSERT_EQ(RunHost("render --size " + std::to_string(N) + " --out \"" + out + "\""), 0u);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"render.png"});
  const std::string rows = RowsOf(folder.Read("render.png"), N * 4, N, 4);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(N * N * 4));
  for (int i = 0; i < N * N; ++i) {
    const RenderedRgb& want = LINUX_RENDER[i];
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    const int channels[] = {FrameBufferByte(want.r), FrameBufferByte(want.g),
                            FrameBufferByte(want.b), 255};
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(static_cast<std::uint8_t>(rows[at + c]), channels[c]) << "pixel " << i;
    }
  }
}

// This build writes no OpenEXR: an .exr output is a usage error, found with the options, before
// anything is rendered (a failed write after the render would end with EXIT_RUNTIME).
TEST(WindowsHost, RefusesOpenExrOutputsWithTheOptionsAndLeavesNothing) {
  TempFolder folder;
  const std::string render = (folder / "render.exr").string();
  const std::string frames = (folder / "frame_%d.exr").string();
  for (const std::string& arguments :
       {"render --size 4 --out \"" + render + "\"",
        "animate --frames 0..1 --size 4 --out \"" + frames + "\""}) {
    EXPECT_EQ(RunHost(arguments), DWORD{EXIT_USAGE}) << arguments;
  }
  EXPECT_TRUE(folder.Files().empty());
}
}  // namespace
