#pragma once
// The rows of a picture shared among threads: each thread takes the next row not yet taken,
// so rows that cost more or less even out, and every thread's rows lie apart in memory.
#include <functional>

#include "host/host_api.h"

namespace standin {

// Calls work(y) once for every y from first to end - 1 on up to threads threads, the caller's
// among them, and returns once every call has returned. The other threads take no signal
// (SignalsHeldOff); when no more can start, the ones that did, and the caller's, share the
// rows. work must not throw.
HOST_API void ParallelRows(int threads, int first, int end, const std::function<void(int y)>& work);

}  // namespace standin
