#pragma once
// What ReplacingFile asks of the platform's file system (replacing_file_posix.cpp,
// replacing_file_windows.cpp). Every failure gives the system's reason as one line of text.
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// The file a replacement of a target writes to: the file the target names once links are
// followed, whether it exists yet, and the mode bits the new file gets. In an OwnFilesOnly
// scope that holds its folder open, path is a name in folder, a descriptor the scope owns.
struct ReplacedFile {
  std::string path;
  bool exists = false;
  unsigned mode = 0;
  int folder = -1;
};

// Finds target's file and checks that it may be replaced: it names a file in a folder that
// exists and may be written, and is no folder, device, FIFO or socket. False with the whole
// error line ("cannot write 'target': ...").
bool ResolveReplaced(const std::string& target, ReplacedFile& file, std::string& error);
// Creates the new file beside file.path, named TEMPORARY_PREFIX and six characters, with the
// file's mode, guarded by SignalCleanup; its descriptor, with temporary and slot set, or -1
// with why (nothing then left behind).
int CreateBeside(const ReplacedFile& file, std::string& temporary, int& slot, std::string& why);
// Writes all size bytes at the descriptor's position.
bool WriteAll(int fd, const char* data, std::size_t size, std::string& why);
bool SeekTo(int fd, std::uint64_t position, std::string& why);
// Asks the system to start putting the file's written bytes on disk now, without waiting for
// them, so that the sync when the file closes has little left to wait for. Only a hint: a
// failure to write them back shows in CloseFile's sync.
void StartWriteback(int fd);
// Closes the descriptor, first putting the bytes on disk when sync is set.
bool CloseFile(int fd, bool sync, std::string& why);
// Puts the closed temporary in the place of path, in one step; both names in folder where it
// is not -1 (the ReplacedFile's).
bool MoveOver(int folder, const std::string& temporary, const std::string& path,
              std::string& why);
void RemoveFile(int folder, const std::string& path);

}  // namespace standin
