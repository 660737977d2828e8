// Signals during a run of lumatide-host: the ones that end it remove its temporary files and
// end it as the signal would have; one ignored when the run started stays ignored; after a
// SIGKILL, which nothing can catch, the next run still works.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
constexpr int FRAMES = 3, SIDE = 1024;  // a PNG this size takes long enough to write to catch

const std::vector<std::string> ANIMATE = {
    "animate", "--frames", "0..2", "--size", std::to_string(SIDE), "--out", "f_%d.png"};

std::vector<std::string> Temporaries(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const std::string& name : folder.Files()) {
    if (name.rfind(".lumatide-tmp-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Holds the child stopped at a moment when it has a temporary file, so a signal sent now
// arrives in the middle of a write. False if no such moment came.
bool StopWhileWriting(ChildProcess& child, const TempFolder& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!Temporaries(folder).empty()) {
      if (!child.Stop()) return false;
      if (!Temporaries(folder).empty()) return true;
      child.Continue();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// Each frame file is what stood there before the run, or a whole picture.
void ExpectFramesWholeOrUntouched(const TempFolder& folder) {
  for (int f = 0; f < FRAMES; ++f) {
    const std::string name = "f_" + std::to_string(f) + ".png";
    if (folder.Read(name) == "earlier") continue;
    const PngPicture picture = ReadPng((folder / name).string());
    EXPECT_EQ(picture.error, "") << name;
    EXPECT_EQ(picture.height, SIDE) << name;
  }
}

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int f = 0; f < FRAMES; ++f) {
      std::ofstream(folder / ("f_" + std::to_string(f) + ".png")) << "earlier";
    }
  }
  TempFolder folder;
};

class EndingSignalTest : public SignalsTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs the host with ARGS, sends the row's signal in the middle of a write, and checks that
  // the run ended as the signal would have, leaving no temporary file.
  void SignalInTheMiddleOfAWrite(const std::vector<std::string>& args) {
    ChildProcess child(HostArgs(args), folder.Path());
    ASSERT_TRUE(StopWhileWriting(child, folder)) << child.Wait().err;
    child.Signal(GetParam());
    child.Continue();
    const ProcessRun run = child.Wait();
    EXPECT_EQ(run.signal, GetParam()) << run.err;
    EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
  }
};

TEST_P(EndingSignalTest, RemovesTheTemporaryFileAndEndsAsTheSignalWould) {
  SignalInTheMiddleOfAWrite(ANIMATE);
  if (HasFatalFailure()) return;
  EXPECT_EQ(folder.Files().size(), static_cast<std::size_t>(FRAMES));
  ExpectFramesWholeOrUntouched(folder);
}

// A picture of two bands, stored in PNG pieces: the signal comes while the band thread, the
// render threads and the compression threads all run beside the writer.
TEST_P(EndingSignalTest, InTheMiddleOfABandedRenderRemovesTheTemporaryFile) {
  SignalInTheMiddleOfAWrite(
      {"render", "--width", "4100", "--height", "1100", "--png-level", "0", "--out", "f_0.png"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(folder.Read("f_0.png"), "earlier");
}

// OpenEXR's blocks: the signal comes while every thread renders and compresses them beside
// the writer.
TEST_P(EndingSignalTest, InTheMiddleOfAnOpenExrOfBlocksRemovesTheTemporaryFile) {
  std::ofstream(folder / "old.exr") << "earlier";
  SignalInTheMiddleOfAWrite({"render", "--width", "4100", "--height", "1100", "--out", "old.exr"});
  if (HasFatalFailure()) return;
  EXPECT_EQ(folder.Read("old.exr"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN, SIGRTMAX),
                         [](const ::testing::TestParamInfo<int>& row) {
                           // The real-time signals have no abbreviation of their own.
                           if (row.param == SIGRTMIN) return std::string("RTMIN");
                           if (row.param == SIGRTMAX) return std::string("RTMAX");
                           return std::string(sigabbrev_np(row.param));
                         });

// As under nohup: the hang-up the run was started to survive does not end it.
TEST_F(SignalsTest, AHangUpIgnoredAtTheStartStaysIgnored) {
  ChildProcess child(HostArgs(ANIMATE), folder.Path(), {.ignoredSignals = {SIGHUP}});
  ASSERT_TRUE(StopWhileWriting(child, folder)) << child.Wait().err;
  child.Signal(SIGHUP);
  child.Continue();
  const ProcessRun run = child.Wait();
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
  for (int f = 0; f < FRAMES; ++f) {
    EXPECT_EQ(ReadPng((folder / ("f_" + std::to_string(f) + ".png")).string()).height, SIDE);
  }
}

TEST_F(SignalsTest, AfterASigkillTheNextRunWorksAndLeavesTheLeftoverAlone) {
  ChildProcess killed(HostArgs(ANIMATE), folder.Path());
  ASSERT_TRUE(StopWhileWriting(killed, folder)) << killed.Wait().err;
  killed.Signal(SIGKILL);
  EXPECT_EQ(killed.Wait().signal, SIGKILL);
  const std::vector<std::string> leftover = Temporaries(folder);
  ASSERT_EQ(leftover.size(), 1u) << "a killed run leaves its temporary file";
  const std::string left = folder.Read(leftover[0]);

  const ProcessRun next = RunHost(ANIMATE, folder.Path());
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Temporaries(folder), leftover);
  EXPECT_EQ(folder.Read(leftover[0]), left);
  for (int f = 0; f < FRAMES; ++f) {
    EXPECT_EQ(ReadPng((folder / ("f_" + std::to_string(f) + ".png")).string()).height, SIDE);
  }
}

// Over the longest range there is, the first frame comes with its progress line, and an
// ending signal leaves nothing behind. (That the names of frames yet to come cost nothing
// before it is counted in AnimateCheck.)
TEST(QuickStart, AnimateOverTheLongestRangeBeginsWithItsFirstFrame) {
  TempFolder folder;
  ChildProcess child(
      HostArgs({"animate", "--frames", "0..13421772", "--size", "1", "--out", "f_%d.png"}),
      folder.Path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(folder / "f_1.png") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  child.Signal(SIGTERM);
  const ProcessRun run = child.Wait();
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(run.err.rfind("frame 0 (1 of 13421773): f_0.png\n", 0), 0u) << run.err;
  EXPECT_EQ(ReadPng((folder / "f_0.png").string()).width, 1);
  EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
}
}  // namespace
