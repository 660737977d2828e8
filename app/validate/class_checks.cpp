/*
 * Tests what class descriptors say of themselves and whether the objects they create agree. Each
 * check is a small test of one descriptor, which EachClass applies to the classes of a library and
 * EachLibrary to the libraries of the input. The first result that is no pass ends the walk and
 * gains the class index on its way out, then the library's path when there are several.
 */
#include "app/validate/class_checks.h"

#include <cstdio>
#include <string>

#include "app/validate/check_support.h"
#include "host/class_desc.h"
#include "host/reference.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
using Library = standin::ClassRegistry::Library;

// A descriptor's fields as text: null pointers shown as such, never read.
std::string Text(const char* field) {
  return field ? "\"" + standin::Printable(field) + "\"" : "(null)";
}

std::string Fields(ClassDesc& desc) {
  char super[16];
  std::snprintf(super, sizeof super, "0x%X", static_cast<unsigned>(desc.SuperClassCode()));
  return Text(desc.DisplayName()) + ", " + Text(desc.CategoryName()) + ", super class " + super +
         ", id " + IdText(desc.ClassIdentity());
}

// Gives each class of each library to test, as "class N" in what it reports.
template <class Test>
CheckResult EachClass(const CheckInput& input, Test test) {
  // The index counts from 0 within its own library, so with two libraries a detail reads "path:
  // class 1: expected a name; came (null)".
  return EachLibrary(input, [&test](const Library& lib) {
    PluginCall call("the class descriptor");
    for (std::size_t i = 0; i < lib.classes.size(); ++i) {
      CheckResult result = test(*lib.classes[i]);
      if (result.outcome != Outcome::PASS) {
        result.detail = "class " + std::to_string(i) + ": " + result.detail;
        return result;
      }
    }
    return Passed();
  });
}

CheckResult FieldsValid(const CheckInput& input) {
  return EachClass(input, [](ClassDesc& desc) {
    const char* name = desc.DisplayName();
    // Null is tested before the first character is read. Text then tells a null name, shown as
    // (null), from an empty one, shown as "".
    if (!name || !*name) return Failed("expected a name; came " + Text(name));
    if (!desc.CategoryName()) return Failed("expected a category; came (null)");
    if (desc.SuperClassCode() == 0) return Failed("expected a super class; came 0");
    const Class_ID id = desc.ClassIdentity();
    if (id == Class_ID(0, 0) || id == Class_ID()) return Failed("expected a class id; came " + IdText(id));
    return Passed();
  });
}

CheckResult FieldsStable(const CheckInput& input) {
  return EachClass(input, [](ClassDesc& desc) {
    // Both answers are copied into strings before they are compared, so a descriptor that returns
    // the same buffer with new contents is still found out.
    const std::string first = Fields(desc);
    const std::string again = Fields(desc);
    return again == first ? Passed() : Failed("expected " + first + " again; came " + again);
  });
}

CheckResult InstanceAgrees(const CheckInput& input) {
  return EachClass(input, [](ClassDesc& desc) {
    ReferenceTarget* object = desc.CreateInstance(0);
    if (!object) return Failed("expected a new object; came none");
    // Both ids are read while the object lives. It is deleted before the comparisons, so neither
    // failure return leaves it behind.
    const Class_ID id = object->ClassID();
    const SClass_ID super = object->SuperClassCode();
    object->DeleteMe();
    if (!(id == desc.ClassIdentity())) {
      return Failed("expected the object's class id " + IdText(desc.ClassIdentity()) + "; came " + IdText(id));
    }
    if (super != desc.SuperClassCode()) {
      return Failed("expected the object's super class " + std::to_string(desc.SuperClassCode()) +
                    "; came " + std::to_string(super));
    }
    return Passed();
  });
}
}  // namespace

std::vector<Check> ClassChecks() {
  return {
      {"class.fields.valid", "each descriptor has a name, a category, a super class and an id", 1, 10, FieldsValid},
      {"class.fields.stable", "each descriptor answers the same on every call", 2, 10, FieldsStable},
      {"class.instance.agrees", "a new object has its descriptor's class id and super class", 2, 10, InstanceAgrees},
  };
}

}  // namespace lumatide_host
