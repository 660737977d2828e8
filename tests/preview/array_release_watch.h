#pragma once
// Watches the program's array allocations, so a test can see that a buffer the code under test
// made for itself was released, and can make its next no-throw array allocation fail.

// Starts watching array, forgetting the one watched before.
void WatchArray(const void* array);
// Whether the watched array has gone through delete[] since WatchArray.
bool WatchedArrayReleased();
// The next new (std::nothrow) T[n] gives none.
void FailNextNothrowArray();
