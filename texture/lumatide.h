#pragma once
// The Lumatide texture map: blends High and Low by a wave of the texture coordinates.
#include "host/bitmap.h"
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
  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  ~Lumatide() override;
  void DeleteThis() override;

  // Sub-animatables: reference i.
  int SubAnimCount() override;
  Animatable* SubAnimAt(int i) override;
  CStr SubAnimName(int i) override;
  int SubAnimToRef(int i) override;

  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;

  int NumRefs() override;
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) override;

  ReferenceTarget* Clone(RemapDir& remap) override;
  unsigned int CoordRequirements(int i) override;
  int SubMapCount() override;
  TextureMap* GetSubMap(int i) override;
  void SetSubMap(int i, TextureMap* map) override;
  CStr GetSubTexmapSlotName(int i) override;

  void UpdateCache(TimeTick t, Interval& valid) override;
  void ResetToDefaults() override;
  Interval ValidityAt(TimeTick t) override;
  EditorPanel* CreatePanel(HWND editorWindow, MtlEditorParams* editorParams) override;

  ColorA EvaluateColor(ShadingContext& sc) override;
  float EvaluateMono(ShadingContext& sc) override;
  Vector3 EvaluateBump(ShadingContext& sc) override;

  int SupportsDisplayTexture() override;
  void ActivateDisplayTexture(int on) override;
  DWORD GetDisplayHandle(TimeTick t, DisplayHandleMaker& maker) override;

  void CoordPassThrough1(DWORD x) override;
  int CoordPassThrough2() override;
  void CoordPassThrough3(DWORD x) override;

  // Blend cores, called through the sampler, and the preview's color.
  ColorA BlendColor(ShadingContext& sc, float u, float v, float du, float dv);
  float BlendMono(ShadingContext& sc, float u, float v, float du, float dv);
  ColorA PreviewColor(float u, float v);
  double WaveFactor(float u, float v);

  // Setters: the cached field first, then the parameter block at t.
  void SetColor(int i, Color c, TimeTick t);
  void SetUXPhase(float v, TimeTick t);
  void SetUXIter(float v, TimeTick t);
  void SetVYPhase(float v, TimeTick t);
  void SetVYIter(float v, TimeTick t);
  void NotifyChanged();

  void SwapInputs();
  void DiscardDisplayHandle();
  Bitmap* BuildPreviewBitmap(int size);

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
};
