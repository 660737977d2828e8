/*
 * Keeps two copies of the six parameters: paramBlock holds them over time, and the cached fields
 * hold them for one validity interval, which the blends read. Setters write both copies.
 * UpdateCache refills the fields from the block once the requested time leaves validInterval, so
 * emptying that interval forces a reread.
 */
#include "texture/lumatide.h"

const ParamBlockDescID PARAM_DESCRIPTORS[PARAM_COUNT] = {
    {TYPE_COLOR, nullptr, 1, PARAM_HIGH},     {TYPE_COLOR, nullptr, 1, PARAM_LOW},
    {TYPE_FLOAT, nullptr, 1, PARAM_UX_PHASE}, {TYPE_FLOAT, nullptr, 1, PARAM_UX_ITER},
    {TYPE_FLOAT, nullptr, 1, PARAM_VY_PHASE}, {TYPE_FLOAT, nullptr, 1, PARAM_VY_ITER},
};

void Lumatide::ResetToDefaults() noexcept {
  // Where memory ran out the reset stops; the cache reads whatever the block then holds.
  if (!CompletesWithinMemory([&] { Reset(); })) validInterval.SetEmpty();
}

void Lumatide::Reset() {
  if (coordGen) {
    coordGen->ResetToDefaults();
  } else {
    InstallMade(*this, 0, GetNewDefaultUVGen());
  }
  // The new block must be in place before the setters below, which write through paramBlock.
  InstallMade(*this, 1,
              CreateParameterBlock(PARAM_DESCRIPTORS, PARAM_COUNT, PARAM_BLOCK_VERSION));
  validInterval.SetEmpty();
  // References 2 and 3 are the High and Low sub-maps; without them the blend uses inputColor.
  DeleteReference(2);
  DeleteReference(3);
  SetColor(0, LUMATIDE_PARAMS[PARAM_HIGH].defaultColor, 0);
  SetColor(1, LUMATIDE_PARAMS[PARAM_LOW].defaultColor, 0);
  SetUXPhase(LUMATIDE_PARAMS[PARAM_UX_PHASE].defaultValue, 0);
  SetUXIter(LUMATIDE_PARAMS[PARAM_UX_ITER].defaultValue, 0);
  SetVYPhase(LUMATIDE_PARAMS[PARAM_VY_PHASE].defaultValue, 0);
  SetVYIter(LUMATIDE_PARAMS[PARAM_VY_ITER].defaultValue, 0);
}

// i must be 0 (High) or 1 (Low), as it indexes inputColor unchecked.
void Lumatide::SetColor(int i, Color c, TimeTick t) {
  inputColor[i] = c;
  paramBlock->SetValue(i == 0 ? PARAM_HIGH : PARAM_LOW, t, c);
}

void Lumatide::SetUXPhase(float v, TimeTick t) {
  uxPhase = v;
  paramBlock->SetValue(PARAM_UX_PHASE, t, v);
}

void Lumatide::SetUXIter(float v, TimeTick t) {
  uxIter = v;
  paramBlock->SetValue(PARAM_UX_ITER, t, v);
}

void Lumatide::SetVYPhase(float v, TimeTick t) {
  vyPhase = v;
  paramBlock->SetValue(PARAM_VY_PHASE, t, v);
}

void Lumatide::SetVYIter(float v, TimeTick t) {
  vyIter = v;
  paramBlock->SetValue(PARAM_VY_ITER, t, v);
}

void Lumatide::UpdateCache(TimeTick t, Interval& valid) noexcept {
  // If the last refresh left validInterval at ticks 0 to 100, t = 50 keeps the cached fields and t
  // = 101 rereads them.
  if (!validInterval.InInterval(t)) {
    // Starts at the widest interval, which the coordinates, parameters and sub-maps below then
    // narrow to the span where all of them hold.
    validInterval = FOREVER;
    coordGen->UpdateCache(t, validInterval);
    paramBlock->GetValue(PARAM_HIGH, t, inputColor[0], validInterval);
    // Clamps only the cached color; the block keeps its value.
    inputColor[0].ClampMinMax();
    paramBlock->GetValue(PARAM_LOW, t, inputColor[1], validInterval);
    inputColor[1].ClampMinMax();
    paramBlock->GetValue(PARAM_UX_PHASE, t, uxPhase, validInterval);
    paramBlock->GetValue(PARAM_UX_ITER, t, uxIter, validInterval);
    paramBlock->GetValue(PARAM_VY_PHASE, t, vyPhase, validInterval);
    paramBlock->GetValue(PARAM_VY_ITER, t, vyIter, validInterval);
    for (TextureMap* map : inputMap) {
      if (map) map->UpdateCache(t, validInterval);
    }
  }
  valid = valid & validInterval;
}

Interval Lumatide::ValidityAt(TimeTick t) noexcept {
  // Only a placeholder for the caller's interval: the answer is validInterval itself, refreshed by
  // the call.
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  return validInterval;
}

void Lumatide::NotifyChanged() {
  NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL_CLASSES, 1, nullptr);
}
