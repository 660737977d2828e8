#pragma once
// Symbols the host runtime provides to plug-ins. The plug-in builds with hidden visibility,
// so everything it reaches in the host must be marked visible here.
#define HOST_API __attribute__((visibility("default")))
