#pragma once
// Symbols the host runtime provides to plug-ins. The plug-in builds with hidden visibility
// (a DLL exports only what it names), so everything it reaches in the host is marked here.
#ifdef _WIN32
#ifdef LUMATIDE_HOST_EXPORTS
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
#else
#define HOST_API __attribute__((visibility("default")))
#endif
