/*
 * Tests a plug-in library as a whole: that it loads, what its four exports answer, and whether it
 * keeps its answers across calls and reloads. Most checks go through EachLibrary, which opens each
 * path in a fresh registry and stops at the first result that is no pass. UniqueIds and Reloads
 * manage registries themselves, because one needs all libraries loaded together and the other
 * needs them unloaded in between. Expected values come from the host's constants or from what the
 * library said earlier.
 */
#include "app/validate/library_checks.h"

#include <climits>
#include <cstddef>
#include <map>
#include <string>

#include "app/validate/check_support.h"
#include "host/class_desc.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
using Library = standin::ClassRegistry::Library;

// Repeated calls compared with the first.
constexpr int REPEATS = 3;

// The cast is unchecked, so Fn has to be the function type that belongs to the named export.
template <typename Fn>
Fn Export(const Library& lib, const char* name) {
  return reinterpret_cast<Fn>(standin::ClassRegistry::ExportOf(lib, name));
}

// Passes saying which classes the texture checks take: every texture-map class, of which the
// other commands take the first.
CheckResult Loads(const CheckInput& input) {
  // Gathers text across the libraries, as EachLibrary returns a bare pass without detail. It is
  // attached after the walk, and only if every library loaded.
  std::string taken;
  const CheckResult loaded = EachLibrary(input, [&](const Library& lib) {
    std::string classes;
    for (std::size_t i = 0; i < lib.classes.size(); ++i) {
      if (lib.classes[i]->SuperClassCode() != TEXMAP_CLASS_CODE) continue;
      const char* name = lib.classes[i]->DisplayName();
      // The number is the class's index in the library, not among its textures: a texture "Noise"
      // after one class of another kind is listed as 1 "Noise".
      classes += (classes.empty() ? "" : ", ") + std::to_string(i) + " \"" + standin::Printable(name ? name : "") + "\"";
    }
    if (!taken.empty()) taken += "; ";
    if (input.paths.size() > 1) taken += lib.path + ": ";
    taken += classes.empty() ? "no texture-map class" : "texture-map classes " + classes;
    return Passed();
  });
  if (loaded.outcome != Outcome::PASS) return loaded;
  return {Outcome::PASS, taken + " (the other commands take the first)"};
}

CheckResult ExportsPresent(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    std::string missing;
    for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion"}) {
      // Gathers all missing names, so one run reports them together.
      if (!standin::ClassRegistry::ExportOf(lib, name)) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    return missing.empty() ? Passed() : Failed("expected the four exports; missing " + missing);
  });
}

CheckResult VersionAccepted(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    PluginCall call("LibVersion");
    const DWORD version = Export<LibVersionFn>(lib, "LibVersion")();
    // Only an exact match passes; a higher version is refused just as a lower one is.
    if (version == LIBRARY_VERSION) return Passed();
    return Failed("expected LibVersion " + std::to_string(LIBRARY_VERSION) + ", the interface this host offers; came " +
                  std::to_string(version));
  });
}

CheckResult DescriptionValid(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    PluginCall call("LibDescription");
    const char* text = Export<LibDescriptionFn>(lib, "LibDescription")();
    // Null has to be ruled out before the string is built from the pointer. The length is tested
    // before the characters, so an overlong text is reported by its size and not printed.
    if (!text) return Failed("expected a description; came a null pointer");
    const std::string description = text;
    if (description.empty()) return Failed("expected a description; came \"\"");
    if (description.size() > MAX_DESCRIPTION) {
      return Failed("expected at most " + std::to_string(MAX_DESCRIPTION) + " bytes; came " +
                    std::to_string(description.size()));
    }
    if (!standin::IsPrintable(description)) {
      return Failed("expected printable text; came \"" + standin::Printable(description) + "\"");
    }
    return Passed();
  });
}

CheckResult DescriptionStable(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    PluginCall call("LibDescription");
    for (int i = 0; i < REPEATS; ++i) {
      const char* text = Export<LibDescriptionFn>(lib, "LibDescription")();
      const std::string now = text ? text : "(null)";
      // Each of the calls is compared with the description held since loading, so a text that
      // changed only after the load fails too. A null pointer becomes "(null)" and is compared
      // like other text.
      if (now != lib.description) {
        return Failed("expected \"" + standin::Printable(lib.description) + "\" again; came \"" +
                      standin::Printable(now) + "\"");
      }
    }
    return Passed();
  });
}

CheckResult ClassCount(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    PluginCall call("LibNumberClasses");
    const auto count = Export<LibNumberClassesFn>(lib, "LibNumberClasses");
    const int first = count();
    if (first < 1 || first > MAX_CLASSES) {
      return Failed("expected 1 to " + std::to_string(MAX_CLASSES) + " classes; came " +
                    std::to_string(first));
    }
    // Starts at 1 because the call above was the first, which makes REPEATS calls in all.
    for (int i = 1; i < REPEATS; ++i) {
      if (const int now = count(); now != first) {
        return Failed("expected " + std::to_string(first) + " classes again; came " + std::to_string(now));
      }
    }
    return Passed();
  });
}

CheckResult OutOfRangeRefused(const CheckInput& input) {
  return EachLibrary(input, [](const Library& lib) {
    PluginCall call("LibClassDesc");
    const auto descriptor = Export<LibClassDescFn>(lib, "LibClassDesc");
    const int count = static_cast<int>(lib.classes.size());
    // With 2 classes the indexes are -1, 2, 3 and the two ends of int. The near ones catch a bound
    // that is off by one, the far ones index arithmetic that overflows.
    for (int index : {-1, count, count + 1, INT_MAX, INT_MIN}) {
      if (descriptor(index)) {
        return Failed("expected no descriptor for index " + std::to_string(index) + " of " +
                      std::to_string(count) + "; came one");
      }
    }
    return Passed();
  });
}

// Over every library given, in one registry, as a host that loads them all sees them.
CheckResult UniqueIds(const CheckInput& input) {
  PluginCall call("DllMain or an export, while loading");
  // Declared outside the loop so that earlier libraries stay loaded while later ones are opened
  // beside them.
  standin::ClassRegistry registry;
  std::map<std::pair<SClass_ID, std::pair<DWORD, DWORD>>, std::string> seen;
  for (const std::string& path : input.paths) {
    std::string error;
    const Library* lib = registry.OpenLibrary(path, error);
    if (!lib) return Failed("did not load: " + error);
    for (ClassDesc* desc : lib->classes) {
      const Class_ID id = desc->ClassIdentity();
      const std::string name = std::string("class \"") + standin::Printable(desc->DisplayName() ? desc->DisplayName() : "") + "\" of " + path;
      // The super class is part of the key, so one id under two super classes is no clash. On a
      // duplicate, emplace leaves the earlier entry in place and returns it, which lets the
      // message name both classes.
      auto [at, added] = seen.emplace(std::make_pair(desc->SuperClassCode(), std::make_pair(id.PartA(), id.PartB())), name);
      if (!added) return Failed("expected a class id of its own; " + name + " has " + IdText(id) + " as " + at->second + " does");
    }
  }
  return Passed();
}

// What a library says of itself, to compare one loading with the next.
std::string Identity(const Library& lib) {
  std::string text = lib.description + ", version " + std::to_string(lib.version) + ", classes";
  // Ids are listed in class order, so the same classes in another order count as a different
  // identity.
  for (ClassDesc* desc : lib.classes) text += " " + IdText(desc->ClassIdentity());
  return text;
}

CheckResult Reloads(const CheckInput& input) {
  PluginCall call("DllMain or an export, while loading or unloading");
  for (const std::string& path : input.paths) {
    std::string first;
    // The bound is inclusive: REPEATS of 3 gives four loads with three unloads between them, and i
    // is the number of unloads so far.
    for (int i = 0; i <= REPEATS; ++i) {
      standin::ClassRegistry registry;  // unloads the library as it goes
      std::string error;
      const Library* lib = registry.OpenLibrary(path, error);
      if (!lib) return Failed("expected it to load again after " + std::to_string(i) + " unloads; " + error);
      // Identity returns a string of its own, so first remains valid after the library it
      // describes is unloaded.
      const std::string now = Identity(*lib);
      if (i == 0) first = now;
      if (now != first) {
        return Failed(path + ": expected \"" + standin::Printable(first) + "\" after " + std::to_string(i) +
                      " unloads; came \"" + standin::Printable(now) + "\"");
      }
    }
  }
  return Passed();
}
}  // namespace

// A run at level 1 takes only the load, exports and version checks; the default level of 5 takes
// all nine. The texts spell out "three times" and the limits of 1024, so they have to follow
// REPEATS, MAX_DESCRIPTION and MAX_CLASSES when those change.
std::vector<Check> LibraryChecks() {
  return {
      {"library.load.immediate", "opens with every symbol bound at once, its entry function attaching", 1, 10, Loads},
      {"library.exports.present", "LibDescription, LibNumberClasses, LibClassDesc and LibVersion resolve", 1, 10, ExportsPresent},
      {"library.version.accepted", "LibVersion gives the version of the interface this host offers", 1, 10, VersionAccepted},
      {"library.description.valid", "the description is printable text of 1 to 1024 bytes", 2, 4, DescriptionValid},
      {"library.description.stable", "the description is the same on every call", 2, 4, DescriptionStable},
      {"library.classes.count", "1 to 1024 classes, the same count on every call", 2, 10, ClassCount},
      {"library.classes.out_of_range", "no descriptor for an index outside 0 to count - 1", 3, 10, OutOfRangeRefused},
      {"library.classes.unique_ids", "no two classes of one super class share an id, across every library given", 3, 10, UniqueIds},
      {"library.reload", "unloaded and loaded again three times, it says the same of itself", 4, 30, Reloads},
  };
}

}  // namespace lumatide_host
