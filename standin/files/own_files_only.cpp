/*
 * Keeps a chain of folder scopes for each thread, linked through before. The constructor makes its
 * scope the active one and the destructor puts the previous one back, so scopes must end in
 * reverse order, on the thread that began them. The static queries see only the innermost.
 */
#include "standin/files/own_files_only.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "standin/base/printable_text.h"

namespace standin {

namespace {
thread_local const OwnFilesOnly* active = nullptr;
const std::string NONE;
}  // namespace

OwnFilesOnly::OwnFilesOnly(const std::string& folder) : name(folder), before(active) {
#ifndef _WIN32
  descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) openError = errno;
#endif
  // Set even when the folder could not be opened: Active() is then true while Folder() gives -1.
  active = this;
}

OwnFilesOnly::~OwnFilesOnly() {
  active = before;
#ifndef _WIN32
  if (descriptor >= 0) close(descriptor);
#endif
}

bool OwnFilesOnly::Opened(std::string& error) const {
  if (openError == 0) return true;
  error = "cannot open the folder " + QuotedName(name) + ": " + std::strerror(openError);
  return false;
}

bool OwnFilesOnly::Active() { return active != nullptr; }

int OwnFilesOnly::Folder() { return active ? active->descriptor : -1; }

const std::string& OwnFilesOnly::FolderName() { return active ? active->name : NONE; }

}  // namespace standin
