#include <climits>
#include <cstdint>
#include <new>
#include <utility>

#include "texture/lumatide.h"

int Lumatide::SubAnimCount() noexcept { return 4; }

Animatable* Lumatide::SubAnimAt(int i) noexcept { return GetReference(i); }

CStr Lumatide::SubAnimName(int i) noexcept {
  return WithinMemoryOr(CStr(), [&]() -> CStr {
    switch (i) {
      case 0: return "Coordinates";
      case 1: return "Parameters";
      // The two lowest indexes have no i - 2 in an int: no sub-animatable, no name.
      default: return i < INT_MIN + 2 ? CStr() : GetSubTexmapTVName(i - 2);
    }
  });
}

int Lumatide::SubAnimToRef(int i) noexcept { return i; }

RefResult Lumatide::OnReferenceMessage(Interval, ReferenceTarget* sender, PartID& partId,
                                       RefMessage message) noexcept {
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
      if (index < PARAM_COUNT) {
        CompletesWithinMemory([&] { query->name = LUMATIDE_PARAMS[index].name; });
      }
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

// A copy that cannot be made whole is not made: the half-made one goes, and what the
// directory copied for it stays the directory's.
ReferenceTarget* Lumatide::Clone(RemapDir& remap) noexcept {
  Lumatide* copy = nullptr;
  const bool made = CompletesWithinMemory([&] {
    copy = new Lumatide();
    copy->MtlBase::operator=(*this);
    copy->InstallMapped(0, remap, coordGen);
    copy->InstallMapped(1, remap, paramBlock);
    copy->inputColor[0] = inputColor[0];
    copy->inputColor[1] = inputColor[1];
    copy->uxPhase = uxPhase;
    copy->uxIter = uxIter;
    copy->vyPhase = vyPhase;
    copy->vyIter = vyIter;
    copy->validInterval.SetEmpty();
    for (int i = 0; i < 2; ++i) {
      copy->inputMap[i] = nullptr;
      if (inputMap[i]) copy->InstallMapped(i + 2, remap, inputMap[i]);
    }
  });
  if (made) return copy;
  if (copy) copy->DeleteMe();
  return nullptr;
}

void Lumatide::InstallMapped(int i, RemapDir& remap, ReferenceTarget* source) {
  ReferenceTarget* mapped = remap.Map(source);
  if (!mapped) throw std::bad_alloc();
  ReplaceReference(i, mapped, 1);
}

unsigned int Lumatide::CoordRequirements(int i) noexcept { return coordGen->Requirements(i); }

int Lumatide::SubMapCount() noexcept { return 2; }

TextureMap* Lumatide::GetSubMap(int i) noexcept {
  return (i == 0 || i == 1) ? inputMap[i] : nullptr;
}

void Lumatide::SetSubMap(int i, TextureMap* map) noexcept {
  // A map that cannot be installed leaves the slot, and so the buttons, as they were.
  if (!CompletesWithinMemory([&] { ReplaceReference(i + 2, map, 1); })) return;
  if (panel) panel->UpdateSubMapNames();
}

CStr Lumatide::GetSubTexmapSlotName(int i) noexcept {
  return WithinMemoryOr(CStr(), [&]() -> CStr {
    switch (i) {
      case 0: return "High";
      case 1: return "Low";
      default: return "";
    }
  });
}

// The maps trade slots in place: both stay referenced, so the framework is not involved. The
// block goes first: when it cannot exchange, nothing has changed.
void Lumatide::SwapInputs() {
  paramBlock->ExchangeParameters(PARAM_HIGH, PARAM_LOW);
  std::swap(inputColor[0], inputColor[1]);
  std::swap(inputMap[0], inputMap[1]);
}

void Lumatide::CoordPassThrough1(DWORD x) noexcept { coordGen->PassThrough1(x); }
int Lumatide::CoordPassThrough2() noexcept { return coordGen->PassThrough2(); }
void Lumatide::CoordPassThrough3(DWORD x) noexcept {
  if (coordGen) coordGen->PassThrough3(x);
}
