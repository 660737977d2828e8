// lumatide.DLT on Windows: its four exports by name and ordinal, DllMain as the C runtime
// calls it, and the class descriptor as the host reaches it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "host/class_desc.h"
#include "host/mtlbase.h"
#include "standin/objects/class_registry.h"
#include "standin/windowing/custom_controls_log.h"
#include "support/lumatide_library.h"
#include "tests/windows/plugin_dll.h"

using namespace standin;

namespace {
// Casting through void* turns the generic FARPROC into the typed pointer. A lookup that fails
// stays null, so the result must not be called unless the export is known to exist. nameOrOrdinal
// takes a name or a MAKEINTRESOURCEA value.
template <typename Fn>
Fn Export(HMODULE module, LPCSTR nameOrOrdinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nameOrOrdinal)));
}

TEST(WindowsLibrary, ExportsTheFourFunctionsByNameAtOrdinalsOneToFourAndNothingElse) {
  HMODULE module = LoadLibraryA(PluginDllPath().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  const char* names[] = {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion"};
  for (int i = 0; i < 4; ++i) {
    const FARPROC byName = GetProcAddress(module, names[i]);
    // The null check has to stand beside the comparison below: with both lookups failing, null
    // would equal null and the ordinal check alone would pass. For i = 2, LibClassDesc must be
    // ordinal 3.
    EXPECT_NE(byName, nullptr) << names[i];
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(i + 1)), byName) << names[i];
  }
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(5)), nullptr);
  EXPECT_EQ(GetProcAddress(module, "DllMain"), nullptr) << "the entry point is no export";

  EXPECT_STREQ(Export<LibDescriptionFn>(module, MAKEINTRESOURCEA(1))(),
               "Lumatide 1.0 Material -- Orbenvale 97");
  EXPECT_EQ(Export<LibNumberClassesFn>(module, MAKEINTRESOURCEA(2))(), 1);
  const auto classDesc = Export<LibClassDescFn>(module, MAKEINTRESOURCEA(3));
  ClassDesc* desc = classDesc(0);
  EXPECT_NE(desc, nullptr);
  // A second call must give the same pointer: the descriptor is one object, not a new one per
  // call.
  EXPECT_EQ(classDesc(0), desc);
  // With a class count of 1 only index 0 is valid; the indices on either side of it must give
  // null.
  EXPECT_EQ(classDesc(1), nullptr);
  EXPECT_EQ(classDesc(-1), nullptr);
  EXPECT_EQ(Export<LibVersionFn>(module, MAKEINTRESOURCEA(4))(), 110u);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(WindowsLibrary, TheLoaderCallsDllMainWhichInitialisesTheControlsOncePerLoad) {
  // The count runs on through the process, so the checks are relative to its value here. They also
  // need the DLL not to be loaded yet, since a further LoadLibraryA would only raise its reference
  // count and send no process attach.
  const int before = InitCustomControlsCalls();
  HMODULE module = LoadLibraryA(PluginDllPath().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  // The process attach stored the module handle and initialised both control libraries.
  EXPECT_EQ(InitCustomControlsCalls(), before + 1);
  EXPECT_EQ(LastCustomControlsModule(), module);
  // GetModuleHandleA loads nothing, so a handle here means comctl32 is already in the process.
  EXPECT_NE(GetModuleHandleA("comctl32.dll"), nullptr);
  WNDCLASSA info;
  for (const char* name : {"ColorSwatch", "CustEdit", "SpinnerControl"}) {
    EXPECT_TRUE(GetClassInfoA(module, name, &info)) << name << " is usable in its dialogs";
  }

  // A thread's attach and detach reach DllMain too, and initialise nothing again.
  std::thread([] {}).join();
  EXPECT_EQ(InitCustomControlsCalls(), before + 1);

  // The process detach initialises nothing; a new load starts with the flag clear again.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(InitCustomControlsCalls(), before + 1);
  module = LoadLibraryA(PluginDllPath().c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(InitCustomControlsCalls(), before + 2);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(WindowsLibrary, TheClassRegistryKeepsTheDescriptorOfTheTextureClass) {
  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = registry.OpenLibrary(PluginDllPath(), error);
  ASSERT_NE(lib, nullptr) << error;
  EXPECT_EQ(lib->instance, GetModuleHandleA("lumatide.DLT"));
  // A fatal failure inside the helper returns from the helper alone; this wrapper ends the test
  // too, before classes[0] is read.
  ASSERT_NO_FATAL_FAILURE(ExpectTheLumatideLibrary(*lib));
  ClassDesc* desc = lib->classes[0];
  // The class must be creatable with the loading flag clear and set; each instance is released
  // through DeleteMe.
  for (int loading : {0, 1}) {
    auto* texture = dynamic_cast<MtlBase*>(desc->CreateInstance(loading));
    ASSERT_NE(texture, nullptr) << "loading " << loading;
    EXPECT_EQ(texture->ClassID(), desc->ClassIdentity());
    texture->DeleteMe();
  }
}
}  // namespace
