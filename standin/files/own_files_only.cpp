#include "standin/files/own_files_only.h"

namespace standin {

namespace {
thread_local bool active = false;
}  // namespace

OwnFilesOnly::OwnFilesOnly() : before(active) { active = true; }

OwnFilesOnly::~OwnFilesOnly() { active = before; }

bool OwnFilesOnly::Active() { return active; }

}  // namespace standin
