// Hostile places to write: a full file system, a file-size limit, links, devices, FIFOs,
// sockets, names at the length limit, a standard output that takes nothing. Each case checks
// what was lost (nothing: every entry of the folder stands as it was, apart from the files the
// run was meant to write) and what was said (the exit status or signal, and the error line).
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/output/image_memory.h"
#include "standin/files/replacing_file.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/private_mount.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
namespace fs = std::filesystem;

// Every entry under root, by relative path: a regular file's mode and bytes, a link's target,
// the kind of anything else.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    if (S_ISREG(info.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = "file " + std::to_string(info.st_mode & 07777) + ": " +
                      std::string(std::istreambuf_iterator<char>(in), {});
    } else if (S_ISLNK(info.st_mode)) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else {
      entries[name] = "kind " + std::to_string(info.st_mode & S_IFMT);
    }
  }
  return entries;
}

void Write(const fs::path& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Mounts a small tmpfs at folder/full, for this test process alone, holding old.* files and
// filled up but for slack bytes. Gives why it cannot, to skip the case.
std::string MountFullFileSystem(const fs::path& folder, std::size_t slack) {
  const fs::path full = folder / "full";
  fs::create_directory(full);
  if (std::string why = MountPrivately(full, std::size_t{1} << 20, false); !why.empty()) {
    return why;
  }
  for (const char* name : {"old.exr", "old.png", "old.lts"}) Write(full / name, "an earlier one");
  Write(full / "slack", std::string(slack, 's'));
  std::ofstream filler(full / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (filler.write(block.data(), block.size())) {
  }
  filler.close();
  fs::remove(full / "slack");
  return "";
}

std::string None(const fs::path&) {
  return "";
}

std::string BindSocket(const fs::path& folder) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (folder / "s.png").string();
  if (path.size() >= sizeof address.sun_path) return "the folder's path is too long for a socket";
  std::strcpy(address.sun_path, path.c_str());
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  const int bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  close(s);
  return bound == 0 ? "" : std::string("cannot make a socket: ") + std::strerror(errno);
}

constexpr int MAX_LINKS = standin::ReplacingFile::MAX_LINKS;

// link.png, then links links in all, each to the next, the last to target.png (mode 0640).
std::string LinkChain(const fs::path& folder, int links) {
  Write(folder / "target.png", "earlier", 0640);
  for (int k = 1; k <= links; ++k) {
    fs::create_symlink(k < links ? "link" + std::to_string(k) + ".png" : "target.png",
                       folder / (k == 1 ? std::string("link.png")
                                        : "link" + std::to_string(k - 1) + ".png"));
  }
  return "";
}

struct Hostile {
  const char* name;
  std::function<std::string(const fs::path&)> arrange;  // gives a reason to skip, or ""
  std::vector<std::string> args;
  ProcessSetup setup = {};
  int status = 0;  // the exit status; -1 when a signal must end the run
  int signal = 0;
  std::string begins = "", ends = "";     // the error line's start and end; "" for no error
  std::vector<std::string> written = {};  // entries the run is meant to make
  std::function<void(const fs::path&)> check = nullptr;  // what they must hold
};

void PrintTo(const Hostile& c, std::ostream* os) {
  *os << c.name;
}

class HostileOutputTest : public ::testing::TestWithParam<Hostile> {
 protected:
  ~HostileOutputTest() override {
    for (const char* mounted : {"full", "null.png"}) {
      umount2((folder / mounted).c_str(), MNT_DETACH);
    }
  }
  TempFolder folder;
};

TEST_P(HostileOutputTest, LosesNothingAndSaysWhy) {
  const Hostile& c = GetParam();
  if (const std::string skip = c.arrange(folder.Path()); !skip.empty()) GTEST_SKIP() << skip;
  std::map<std::string, std::string> expected = Snapshot(folder.Path());
  const ProcessRun run = RunHost(c.args, folder.Path(), c.setup);

  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.signal, c.signal) << run.err;
  if (c.begins.empty() && c.ends.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.err.rfind(c.begins, 0), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with(c.ends + "\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  std::map<std::string, std::string> after = Snapshot(folder.Path());
  for (const std::string& name : c.written) {
    EXPECT_TRUE(after.count(name)) << name << " was not written";
    after.erase(name);
    expected.erase(name);
  }
  EXPECT_EQ(after, expected) << "something was lost, changed or left behind";
  if (c.check) c.check(folder.Path());
}

// About 200 kB each, more than the writer buffers, so writes fail inside the encoders.
const std::vector<std::string> EXR = {"render", "--size", "128", "--out"};
const std::vector<std::string> PNG = {"render", "--size", "1024", "--out"};

std::vector<std::string> With(std::vector<std::string> head, const std::string& tail) {
  head.push_back(tail);
  return head;
}

void ExpectPng(const fs::path& path, int side, mode_t mode) {
  const PngPicture picture = ReadPng(path.string());
  EXPECT_EQ(picture.error, "") << path;
  EXPECT_EQ(picture.width, side) << path;
  EXPECT_EQ(ModeOf(path), mode) << path;
}

// A world-writable sticky folder "sticky" (as /tmp is) of folderOwner's, holding the link
// sticky/out.png of linkOwner's to secret.png beside it, a file only its owner may read.
constexpr uid_t NOBODY = 65534;
std::string StickyFolderWithLink(const fs::path& f, uid_t folderOwner, uid_t linkOwner) {
  Write(f / "secret.png", "earlier", 0600);
  const fs::path sticky = f / "sticky";
  fs::create_directory(sticky);
  fs::create_symlink("../secret.png", sticky / "out.png");
  if (chmod(sticky.c_str(), 01777) != 0 || chown(sticky.c_str(), folderOwner, folderOwner) != 0 ||
      lchown((sticky / "out.png").c_str(), linkOwner, linkOwner) != 0) {
    return "giving files to another user needs the superuser";
  }
  return "";
}

const std::string LONGEST(NAME_MAX - 4, 'n');  // with ".png", as long as a name may be

INSTANTIATE_TEST_SUITE_P(
    Table, HostileOutputTest,
    ::testing::Values(
        // A write that fails part way leaves the earlier file, not a short one.
        Hostile{
            .name = "full_file_system_exr",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 16384); },
            .args = With(EXR, "full/old.exr"),
            .status = 1,
            .begins = "lumatide-host render: cannot write 'full/old.exr': No space left on device"},
        Hostile{
            .name = "full_file_system_png",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 8192); },
            .args = With(PNG, "full/old.png"),
            .status = 1,
            .begins = "lumatide-host render: cannot write 'full/old.png': No space left on device"},
        // Two bands of 1,022 rows, the PNG stored in pieces: the disk fills up while the second
        // band renders.
        Hostile{
            .name = "full_file_system_png_in_bands",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 8192); },
            .args = {"render", "--width", "4100", "--height", "1100", "--png-level", "0", "--out",
                     "full/old.png"},
            .status = 1,
            .begins = "lumatide-host render: cannot write 'full/old.png': No space left on device"},
        // OpenEXR's blocks made on every thread: the disk fills up while the writer waits for more.
        Hostile{
            .name = "full_file_system_exr_in_blocks",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 16384); },
            .args = {"render", "--width", "4100", "--height", "1100", "--out", "full/old.exr"},
            .status = 1,
            .begins = "lumatide-host render: cannot write 'full/old.exr': No space left on device"},
        Hostile{
            .name = "full_file_system_exr_in_blocks_of_a_row",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 16384); },
            .args = {"render", "--width", "4100", "--height", "1100", "--compression", "zips",
                     "--out", "full/old.exr"},
            .status = 1,
            .begins = "lumatide-host render: cannot write 'full/old.exr': No space left on device"},
        Hostile{
            .name = "full_file_system_scene",
            .arrange = [](const fs::path& f) { return MountFullFileSystem(f, 0); },
            .args = {"scene", "save", "full/old.lts"},
            .status = 1,
            .begins = "lumatide-host scene save: cannot write 'full/old.lts': No space left on device"},
        Hostile{.name = "file_size_limit",
                .arrange = [](const fs::path& f) { return Write(f / "old.exr", "earlier"), ""; },
                .args = With(EXR, "old.exr"),
                .setup = {.ignoredSignals = {SIGXFSZ}, .fileSizeLimit = 4096},
                .status = 1,
                .begins = "lumatide-host render: cannot write 'old.exr': File too large"},
        Hostile{.name = "file_size_limit_signal",
                .arrange = [](const fs::path& f) { return Write(f / "old.exr", "earlier"), ""; },
                .args = With(EXR, "old.exr"),
                .setup = {.fileSizeLimit = 4096},
                .status = -1,
                .signal = SIGXFSZ},
        // A link is followed and what it names replaced, keeping its mode.
        Hostile{.name = "symlink",
                .arrange =
                    [](const fs::path& f) {
                      Write(f / "target.png", "earlier", 0640);
                      fs::create_symlink("target.png", f / "link.png");
                      return "";
                    },
                .args = {"render", "--size", "8", "--out", "link.png", "--quiet"},
                .written = {"target.png"},
                .check = [](const fs::path& f) { ExpectPng(f / "target.png", 8, 0640); }},
        // Followed only where the kernel would follow it (fs.protected_symlinks).
        Hostile{.name = "sticky_folder_link_of_another_user",
                .arrange = [](const fs::path& f) { return StickyFolderWithLink(f, 0, NOBODY); },
                .args = {"render", "--size", "8", "--out", "sticky/out.png", "--quiet"},
                .status = 1,
                .begins = "lumatide-host render: cannot write 'sticky/out.png': the link "
                          "'sticky/out.png' belongs to 'nobody' (user 65534), in a "
                          "world-writable sticky folder"},
        Hostile{.name = "sticky_folder_link_of_the_folders_owner",
                .arrange = [](const fs::path& f) { return StickyFolderWithLink(f, NOBODY, NOBODY); },
                .args = {"render", "--size", "8", "--out", "sticky/out.png", "--quiet"},
                .written = {"secret.png"},
                .check = [](const fs::path& f) { ExpectPng(f / "secret.png", 8, 0600); }},
        Hostile{.name = "sticky_folder_link_of_the_callers",
                .arrange = [](const fs::path& f) { return StickyFolderWithLink(f, NOBODY, 0); },
                .args = {"render", "--size", "8", "--out", "sticky/out.png", "--quiet"},
                .written = {"secret.png"},
                .check = [](const fs::path& f) { ExpectPng(f / "secret.png", 8, 0600); }},
        Hostile{.name = "symlinks_through_a_folder",
                .arrange =
                    [](const fs::path& f) {
                      fs::create_directory(f / "sub");
                      Write(f / "target.png", "earlier", 0604);
                      fs::create_symlink("sub/inner.png", f / "link.png");
                      fs::create_symlink("../target.png", f / "sub" / "inner.png");
                      return "";
                    },
                .args = {"render", "--size", "8", "--out", "link.png", "--quiet"},
                .written = {"target.png"},
                .check = [](const fs::path& f) { ExpectPng(f / "target.png", 8, 0604); }},
        Hostile{
            .name = "dangling_symlink",
            .arrange =
                [](const fs::path& f) {
                  return fs::create_symlink("made.png", f / "link.png"), "";
                },
            .args = {"render", "--size", "8", "--out", "link.png", "--quiet"},
            .written = {"made.png"},
            .check =
                [](const fs::path& f) { ExpectPng(f / "made.png", 8, 0666 & ~CurrentUmask()); }},
        // Links are followed as far as Linux follows them, and no further.
        Hostile{.name = "links_as_many_as_are_followed",
                .arrange = [](const fs::path& f) { return LinkChain(f, MAX_LINKS); },
                .args = {"render", "--size", "8", "--out", "link.png", "--quiet"},
                .written = {"target.png"},
                .check = [](const fs::path& f) { ExpectPng(f / "target.png", 8, 0640); }},
        Hostile{.name = "links_one_more_than_are_followed",
                .arrange = [](const fs::path& f) { return LinkChain(f, MAX_LINKS + 1); },
                .args = {"render", "--size", "8", "--out", "link.png", "--quiet"},
                .status = 1,
                .begins = "lumatide-host render: cannot write 'link.png'",
                .ends = "Too many levels of symbolic links"},
        Hostile{.name = "symlink_loop",
                .arrange =
                    [](const fs::path& f) {
                      return fs::create_symlink("loop.png", f / "loop.png"), "";
                    },
                .args = With(PNG, "loop.png"),
                .status = 1,
                .begins = "lumatide-host render: cannot write 'loop.png'",
                .ends = "Too many levels of symbolic links"},
        // As root a node of the test's own: a mistake would replace it, not /dev/null.
        // Otherwise /dev/null itself, shown in the folder for this test alone.
        Hostile{.name = "device",
                .arrange =
                    [](const fs::path& f) -> std::string {
                      const fs::path node = f / "null.png";
                      if (geteuid() == 0) {
                        return mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), "";
                      }
                      Write(node, "");
                      return BindPrivately("/dev/null", node);
                    },
                .args = With(PNG, "null.png"),
                .status = 1,
                .begins = "lumatide-host render: cannot write 'null.png'",
                .ends = "it is a device"},
        Hostile{
            .name = "fifo",
            .arrange = [](const fs::path& f) { return mkfifo((f / "pipe.lts").c_str(), 0644), ""; },
            .args = {"scene", "save", "pipe.lts"},
            .status = 1,
            .begins = "lumatide-host scene save: cannot write 'pipe.lts': it is a FIFO"},
        Hostile{.name = "socket",
                .arrange = BindSocket,
                .args = With(PNG, "s.png"),
                .status = 1,
                .begins = "lumatide-host render: cannot write 's.png': it is a socket"},
        // The temporary name is short, so the longest name the folder allows works.
        Hostile{.name = "longest_name",
                .arrange = None,
                .args = {"render", "--size", "8", "--quiet", "--out", LONGEST + ".png"},
                .written = {LONGEST + ".png"}},
        Hostile{.name = "name_too_long",
                .arrange = None,
                .args = With(PNG, LONGEST + "x.png"),
                .status = 1,
                .begins = "lumatide-host render: cannot write 'nnn",
                .ends = "File name too long"},
        // Output that could not be written is a failure.
        Hostile{.name = "info_to_a_full_device",
                .arrange = None,
                .args = {"info"},
                .setup = {.out = "/dev/full"},
                .status = 1,
                .begins = "lumatide-host: standard output: No space left on device"},
        Hostile{.name = "render_to_a_full_device",
                .arrange = None,
                .args = {"render", "--size", "8", "--out", "made.png"},
                .setup = {.out = "/dev/full"},
                .status = 1,
                .begins = "lumatide-host: standard output: No space left on device",
                .written = {"made.png"}},
        // Progress that could not be shown is a failure too, though the frames were written.
        Hostile{.name = "progress_to_a_full_device",
                .arrange = None,
                .args = {"animate", "--frames", "0..1", "--size", "8", "--out", "f_%d.png"},
                .setup = {.err = "/dev/full"},
                .status = 1,
                .written = {"f_0.png", "f_1.png"}},
        Hostile{.name = "quiet_render_with_a_full_error_device",
                .arrange = None,
                .args = {"render", "--size", "8", "--quiet", "--out", "made.png"},
                .setup = {.err = "/dev/full"},
                .written = {"made.png"}},
        // A picture the machine cannot hold is refused before any work, with what it needs.
        Hostile{.name = "preview_beyond_memory",
                .arrange =
                    [](const fs::path&) -> std::string {
                      if (PhysicalMemory() > (64ull << 30)) return "this machine has 64 GiB";
                      return "";
                    },
                .args = {"preview", "--size", "65535"},
                .status = 1,
                .begins = "lumatide-host preview: a 65535 x 65535 preview needs 64.0 GiB of "
                          "memory, more than this machine's "},
        // Names that cannot be formed are a usage error before any work.
        Hostile{
            .name = "frame_names_too_long",
            .arrange = None,
            .args = {"animate", "--frames", "0..13421772", "--out",
                     std::string(NAME_MAX - 10, 'f') + "_%d.png"},
            .status = 2,
            .begins = "lumatide-host animate: --out: the name of frame 13421772 cannot be formed",
            .ends = "the folder allows " + std::to_string(NAME_MAX)}),
    CaseName());
}  // namespace
