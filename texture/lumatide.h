#pragma once
// The Lumatide texture map: blends High and Low by a wave of the texture coordinates.
#include "host/bitmap.h"
#include "host/memory_policy.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "host/uvgen.h"
#include "texture/lumatide_panel.h"
#include "texture/lumatide_params.h"
#include "texture/lumatide_sampler.h"

// The one chunk a texture writes: the material base's state.
constexpr std::uint16_t BASE_HEADER_CHUNK = 0x4000;

class Lumatide : public TextureMap {
 public:
  Lumatide();

  // Identity and lifetime.
  void GetTypeName(CStr& s) noexcept override;
  Class_ID ClassID() noexcept override;
  SClass_ID SuperClassCode() noexcept override;
  ~Lumatide() override;
  void DeleteThis() noexcept override;

  // Sub-animatables: reference i.
  int SubAnimCount() noexcept override;
  Animatable* SubAnimAt(int i) noexcept override;
  CStr SubAnimName(int i) noexcept override;
  int SubAnimToRef(int i) noexcept override;

  IOResult Save(ISave* isave) noexcept override;
  IOResult Load(ILoad* iload) noexcept override;

  int NumRefs() noexcept override;
  ReferenceTarget* GetReference(int i) noexcept override;
  void SetReference(int i, ReferenceTarget* target) noexcept override;
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) noexcept override;

  ReferenceTarget* Clone(RemapDir& remap) noexcept override;
  unsigned int CoordRequirements(int i) noexcept override;
  int SubMapCount() noexcept override;
  TextureMap* GetSubMap(int i) noexcept override;
  void SetSubMap(int i, TextureMap* map) noexcept override;
  CStr GetSubTexmapSlotName(int i) noexcept override;

  void UpdateCache(TimeTick t, Interval& valid) noexcept override;
  void ResetToDefaults() noexcept override;
  Interval ValidityAt(TimeTick t) noexcept override;
  EditorPanel* CreatePanel(HWND editorWindow, MtlEditorParams* editorParams) noexcept override;

  ColorA EvaluateColor(ShadingContext& sc) noexcept override;
  float EvaluateMono(ShadingContext& sc) noexcept override;
  Vector3 EvaluateBump(ShadingContext& sc) noexcept override;

  int SupportsDisplayTexture() noexcept override;
  void ActivateDisplayTexture(int on) noexcept override;
  DWORD_PTR GetDisplayHandle(TimeTick t, DisplayHandleMaker& maker) noexcept override;

  void CoordPassThrough1(DWORD x) noexcept override;
  int CoordPassThrough2() noexcept override;
  void CoordPassThrough3(DWORD x) noexcept override;

  // Blend cores, called through the sampler, and the preview's color.
  ColorA BlendColor(ShadingContext& sc, float u, float v, float du, float dv) noexcept;
  float BlendMono(ShadingContext& sc, float u, float v, float du, float dv) noexcept;
  ColorA PreviewColor(float u, float v);
  double WaveFactor(float u, float v);

  // Setters: the cached field first, then the parameter block at t. They may throw
  // std::bad_alloc, as the block may; the cached field may then differ from the block, so
  // the caller empties the cache.
  void SetColor(int i, Color c, TimeTick t);
  void SetUXPhase(float v, TimeTick t);
  void SetUXIter(float v, TimeTick t);
  void SetVYPhase(float v, TimeTick t);
  void SetVYIter(float v, TimeTick t);
  // May throw std::bad_alloc, as the host's NotifyDependents may.
  void NotifyChanged();

  // May throw std::bad_alloc, as the block's exchange may; nothing has then changed.
  void SwapInputs();
  void DiscardDisplayHandle() noexcept;
  // The preview bitmap, or none when it cannot be made.
  Bitmap* BuildPreviewBitmap(int size) noexcept;

  Color inputColor[2];
  float uxPhase = 0.0f;
  float uxIter = 0.0f;
  float vyPhase = 0.0f;
  float vyIter = 0.0f;
  UVGen* coordGen = nullptr;
  IParamBlock* paramBlock = nullptr;
  TextureMap* inputMap[2] = {nullptr, nullptr};
  DisplayHandle* displayHandle = nullptr;
  Interval validInterval;
  LumatideSampler sampler;
  LumatidePanel* panel = nullptr;

  // How CreatePanel makes a panel; handed down by the class descriptor when the library loads.
  static LumatidePanelFactory panelFactory;

 private:
  // The blend with a sub-map in either input, out of line (see BlendColor).
  [[gnu::noinline]] ColorA BlendSubMapColors(ShadingContext& sc, float u, float v) noexcept;
  // ResetToDefaults' work; throws std::bad_alloc where memory runs out, leaving the texture
  // valid and nothing it made behind.
  void Reset();
  // Installs remap's mapping of source in slot i; none from the directory is a failed copy.
  void InstallMapped(int i, RemapDir& remap, ReferenceTarget* source);
};
