#include <cstdint>
#include <new>
#include <utility>

#include "texture/lumatide.h"

int Lumatide::SubAnimCount() { return 4; }

Animatable* Lumatide::SubAnimAt(int i) { return GetReference(i); }

CStr Lumatide::SubAnimName(int i) {
  switch (i) {
    case 0: return "Coordinates";
    case 1: return "Parameters";
    default: return GetSubTexmapTVName(i - 2);
  }
}

int Lumatide::SubAnimToRef(int i) { return i; }

RefResult Lumatide::OnReferenceMessage(Interval, ReferenceTarget* sender, PartID& partId,
                                       RefMessage message) {
  switch (message) {
    case REFMSG_CHANGE:
      validInterval.SetEmpty();
      // Mapping changes leave the controls as they are; the panel's own edits arrive while it
      // is inside its message handling and must not mark it stale either.
      if (sender == coordGen || !panel || panel->InMessage()) break;
      panel->MarkControlsStale();
      break;
    case REFMSG_GET_PARAM_NAME: {
      auto* query = reinterpret_cast<ParamNameQuery*>(partId);
      const auto index = static_cast<std::uint32_t>(query->index);
      if (index < PARAM_COUNT) query->name = LUMATIDE_PARAMS[index].name;
      return REF_STOP;
    }
    case REFMSG_GET_PARAM_DIM: {
      auto* query = reinterpret_cast<ParamDimQuery*>(partId);
      const auto index = static_cast<std::uint32_t>(query->index);
      if (index < PARAM_COUNT) query->dim = index <= PARAM_LOW ? stdColor255Dim : defaultDim;
      return REF_STOP;
    }
    case REFMSG_DISCARD_DISPLAY:
      DiscardDisplayHandle();
      break;
    default:
      break;
  }
  return REF_SUCCEED;
}

ReferenceTarget* Lumatide::Clone(RemapDir& remap) {
  auto* copy = new (std::nothrow) Lumatide();
  if (!copy) return nullptr;
  copy->MtlBase::operator=(*this);
  copy->ReplaceReference(0, remap.Map(coordGen), 1);
  copy->ReplaceReference(1, remap.Map(paramBlock), 1);
  copy->inputColor[0] = inputColor[0];
  copy->inputColor[1] = inputColor[1];
  copy->uxPhase = uxPhase;
  copy->uxIter = uxIter;
  copy->vyPhase = vyPhase;
  copy->vyIter = vyIter;
  copy->validInterval.SetEmpty();
  for (int i = 0; i < 2; ++i) {
    copy->inputMap[i] = nullptr;
    if (inputMap[i]) copy->ReplaceReference(i + 2, remap.Map(inputMap[i]), 1);
  }
  return copy;
}

unsigned int Lumatide::CoordRequirements(int i) { return coordGen->Requirements(i); }

int Lumatide::SubMapCount() { return 2; }

TextureMap* Lumatide::GetSubMap(int i) { return (i == 0 || i == 1) ? inputMap[i] : nullptr; }

void Lumatide::SetSubMap(int i, TextureMap* map) {
  ReplaceReference(i + 2, map, 1);
  if (panel) panel->UpdateSubMapNames();
}

CStr Lumatide::GetSubTexmapSlotName(int i) {
  switch (i) {
    case 0: return "High";
    case 1: return "Low";
    default: return "";
  }
}

// The maps trade slots in place: both stay referenced, so the framework is not involved.
void Lumatide::SwapInputs() {
  std::swap(inputColor[0], inputColor[1]);
  std::swap(inputMap[0], inputMap[1]);
  paramBlock->ExchangeParameters(PARAM_HIGH, PARAM_LOW);
}

void Lumatide::CoordPassThrough1(DWORD x) { coordGen->PassThrough1(x); }
int Lumatide::CoordPassThrough2() { return coordGen->PassThrough2(); }
void Lumatide::CoordPassThrough3(DWORD x) {
  if (coordGen) coordGen->PassThrough3(x);
}
