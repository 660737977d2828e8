// A texture plug-in of a few dozen lines: a gradient from Low to High along u, repeating, its
// two colors in a parameter block so that they animate. Built against the host/ headers alone.
#include <cmath>

#include "host/class_desc.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "host/shading_context.h"

#ifdef _WIN32
#define EXPORT extern "C"  // the kit's .def file names the exports
#else
// Default visibility keeps these names exported even when the library is built with hidden
// symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
constexpr Class_ID GRADIENT_ID(0x47726164, 0x69656e74);
// Load recognises the base class's data by this number alone; if it changes, scenes already saved
// lose that data without an error.
constexpr std::uint16_t BASE_CHUNK = 0x4000;

class Gradient : public TextureMap {
 public:
  Gradient() { ResetToDefaults(); }
  Class_ID ClassID() override { return GRADIENT_ID; }
  SClass_ID SuperClassCode() override { return TEXMAP_CLASS_CODE; }
  void GetTypeName(CStr& s) override { s = "Gradient"; }

  int NumRefs() override { return 1; }
  ReferenceTarget* GetReference(int i) override { return i == 0 ? block : nullptr; }
  // A target that is not a parameter block leaves block null, because the cast then yields null.
  void SetReference(int i, ReferenceTarget* target) override {
    if (i == 0) block = dynamic_cast<IParamBlock*>(target);
  }
  // For the two queries, part carries the address of a query struct, which is filled in place. A
  // change message only empties valid, so the block is read again at the next UpdateCache.
  RefResult OnReferenceMessage(Interval, ReferenceTarget*, PartID& part, RefMessage message) override {
    if (message == REFMSG_CHANGE) valid.SetEmpty();
    if (message == REFMSG_GET_PARAM_NAME) {
      auto* query = reinterpret_cast<ParamNameQuery*>(part);
      if (query->index == 0 || query->index == 1) query->name = query->index == 0 ? "Low" : "High";
      return REF_STOP;
    }
    if (message == REFMSG_GET_PARAM_DIM) {
      reinterpret_cast<ParamDimQuery*>(part)->dim = stdColor255Dim;
      return REF_STOP;
    }
    return REF_SUCCEED;
  }

  void ResetToDefaults() override {
    // The order fixes the indices used everywhere else: 0 is Low, 1 is High.
    const ParamBlockDescID params[2] = {{TYPE_COLOR, nullptr, 1, 0}, {TYPE_COLOR, nullptr, 1, 1}};
    ReplaceReference(0, CreateParameterBlock(params, 2, 1), 1);
    Color low(0.1f, 0.1f, 0.4f), high(1.0f, 0.8f, 0.2f);
    block->SetValue(0, 0, low);
    block->SetValue(1, 0, high);
  }
  // Reads the block only when t lies outside the cached interval. The interval restarts at FOREVER
  // and passes through both reads, and the caller's v is then narrowed to it.
  void UpdateCache(TimeTick t, Interval& v) override {
    if (!valid.InInterval(t)) {
      valid = FOREVER;
      block->GetValue(0, t, colors[0], valid);
      block->GetValue(1, t, colors[1], valid);
    }
    v &= valid;
  }
  Interval ValidityAt(TimeTick t) override {
    Interval v = FOREVER;
    UpdateCache(t, v);
    return valid;
  }

  // Reads only the cached colors, so UpdateCache must have run for the time being rendered. With
  // the default colors, u = 2.25 gives f = 0.25 and red 0.1 + 0.9 * 0.25 = 0.325; u = -0.25 gives
  // f = 0.75, since floor rounds down.
  ColorA EvaluateColor(ShadingContext& sc) override {
    const float f = sc.uv.x - std::floor(sc.uv.x);  // 0 to 1 in every repeat
    const float s = std::isfinite(f) ? f : 0.0f;    // u not a number, or infinite: Low
    const auto mix = [s](float a, float b) { return a + (b - a) * s; };
    return {mix(colors[0].r, colors[1].r), mix(colors[0].g, colors[1].g), mix(colors[0].b, colors[1].b), 1.0f};
  }

  IOResult Save(ISave* isave) override {
    isave->BeginChunk(BASE_CHUNK);
    const IOResult r = MtlBase::Save(isave);
    isave->EndChunk();
    return r;
  }
  // Chunks with another id are opened and closed unread, so they do no harm. Each chunk is closed
  // before its result is checked, and IO_END is the normal way out.
  IOResult Load(ILoad* iload) override {
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
      const IOResult r = iload->CurrentChunkId() == BASE_CHUNK ? MtlBase::Load(iload) : IO_OK;
      iload->CloseChunk();
      if (r != IO_OK) return r;
    }
    return opened == IO_END ? IO_OK : opened;
  }
  ReferenceTarget* Clone(RemapDir& remap) override {
    auto* copy = new Gradient();
    copy->MtlBase::operator=(*this);
    // The constructor gave the copy a default block; this puts the remapped one in its place.
    copy->ReplaceReference(0, remap.Map(block), 1);
    return copy;
  }

 private:
  IParamBlock* block = nullptr;
  Interval valid;
  Color colors[2];
};

class GradientClass : public ClassDesc {
 public:
  int IsPublicClass() override { return 1; }
  ReferenceTarget* CreateInstance(int) override { return new Gradient(); }
  const char* DisplayName() override { return "Gradient"; }
  SClass_ID SuperClassCode() override { return TEXMAP_CLASS_CODE; }
  Class_ID ClassIdentity() override { return GRADIENT_ID; }
  const char* CategoryName() override { return TEXMAP_CAT_2D; }
} gradientClass;
}  // namespace

// On Linux the host calls DllMain itself, right after loading the library; on Windows the
// system does.
EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
EXPORT const char* LibDescription() { return "Gradient texture (an example plug-in)"; }
EXPORT int LibNumberClasses() { return 1; }
// Valid indices must match the count from LibNumberClasses; the descriptor is a static object, so
// the caller must not delete it.
EXPORT ClassDesc* LibClassDesc(int i) { return i == 0 ? &gradientClass : nullptr; }
EXPORT DWORD LibVersion() { return LIBRARY_VERSION; }
