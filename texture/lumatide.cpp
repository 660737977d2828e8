#include "texture/lumatide.h"

#include <cmath>

#include "texture/lumatide_identity.h"
#include "texture/wave_blend.h"

namespace {
// The 32-bit float nearest one third (0x3EAAAAAB): mono values multiply by it.
constexpr float ONE_THIRD = 0.33333334f;

Color Rgb(const ColorA& c) { return {c.r, c.g, c.b}; }

float Mono(const Color& c) {
  return static_cast<float>((static_cast<double>(c.r) + c.g + c.b) * ONE_THIRD);
}
}  // namespace

// A texture that cannot be made whole is not made: what it had installed goes with it.
Lumatide::Lumatide() {
  validInterval.SetEmpty();
  sampler.owner = this;
  ConstructOrRelease(*this, [&] { Reset(); });
}

Lumatide::~Lumatide() { DiscardDisplayHandle(); }

void Lumatide::DeleteThis() noexcept { delete this; }
void Lumatide::GetTypeName(CStr& s) noexcept {
  CompletesWithinMemory([&] { s = "Lumatide"; });
}
Class_ID Lumatide::ClassID() noexcept { return LUMATIDE_CLASS_ID; }
SClass_ID Lumatide::SuperClassCode() noexcept { return TEXMAP_CLASS_CODE; }

int Lumatide::NumRefs() noexcept { return 4; }

ReferenceTarget* Lumatide::GetReference(int i) noexcept {
  switch (i) {
    case 0: return coordGen;
    case 1: return paramBlock;
    case 2: return inputMap[0];
    case 3: return inputMap[1];
    default: return nullptr;
  }
}

// A target of the wrong kind is not taken: the slot reads back as none, which the host sees.
void Lumatide::SetReference(int i, ReferenceTarget* target) noexcept {
  switch (i) {
    case 0: coordGen = dynamic_cast<UVGen*>(target); break;
    case 1: paramBlock = dynamic_cast<IParamBlock*>(target); break;
    case 2: inputMap[0] = dynamic_cast<TextureMap*>(target); break;
    case 3: inputMap[1] = dynamic_cast<TextureMap*>(target); break;
    default: break;
  }
}

double Lumatide::WaveFactor(float u, float v) {
  return WaveCosineRounded({uxPhase, uxIter, vyPhase, vyIter}, u, v);
}

// With no sub-map there is nothing to evaluate first: the cached fields go straight to the
// blend, by a jump (nothing here throws, so nothing needs a frame), and the sub-maps' road,
// which keeps values across its calls, stays apart.
ColorA Lumatide::BlendColor(ShadingContext& sc, float u, float v, float, float) noexcept {
  if (inputMap[0] || inputMap[1]) return BlendSubMapColors(sc, u, v);
  return WaveBlendColor(uxPhase, uxIter, vyPhase, vyIter, u, v, inputColor[0], inputColor[1]);
}

float Lumatide::BlendMono(ShadingContext& sc, float u, float v, float, float) noexcept {
  const float low = inputMap[1] ? inputMap[1]->EvaluateMono(sc) : Mono(inputColor[1]);
  const float high = inputMap[0] ? inputMap[0]->EvaluateMono(sc) : Mono(inputColor[0]);
  return WaveBlendMono(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low);
}

ColorA Lumatide::BlendSubMapColors(ShadingContext& sc, float u, float v) noexcept {
  const Color low = inputMap[1] ? Rgb(inputMap[1]->EvaluateColor(sc)) : inputColor[1];
  const Color high = inputMap[0] ? Rgb(inputMap[0]->EvaluateColor(sc)) : inputColor[0];
  return WaveBlendColor(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low);
}

ColorA Lumatide::PreviewColor(float u, float v) {
  const double t = WaveSineRounded({uxPhase, uxIter, vyPhase, vyIter}, u, v);
  return BlendColors(t, inputColor[0], inputColor[1]);
}

ColorA Lumatide::EvaluateColor(ShadingContext& sc) noexcept {
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return coordGen->SampleColor(sc, &sampler, 1);
}

float Lumatide::EvaluateMono(ShadingContext& sc) noexcept {
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return coordGen->SampleMono(sc, &sampler, 1);
}

Vector3 Lumatide::EvaluateBump(ShadingContext& sc) noexcept {
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  Vector3 dP[2];
  coordGen->GetBumpVectors(sc, dP);
  const Vector2 g = coordGen->SampleGradient(sc, &sampler, 1);
  auto combine = [&](float du, float dv) {
    return static_cast<float>(static_cast<double>(g.x) * du + static_cast<double>(g.y) * dv);
  };
  return {combine(dP[0].x, dP[1].x), combine(dP[0].y, dP[1].y), combine(dP[0].z, dP[1].z)};
}
