#include "standin/uvgen_panel.h"

namespace {
long live = 0;
}  // namespace

UVGenPanel::UVGenPanel(UVGen* generator, MtlEditorParams* params)
    : generator(generator), currentTime(params ? params->GetCurrentTime() : 0) {
  ++live;
}

UVGenPanel::~UVGenPanel() { --live; }

long UVGenPanel::LiveCount() { return live; }

Class_ID UVGenPanel::GetClassIdentity() { return generator ? generator->ClassID() : Class_ID(); }

void UVGenPanel::AttachTexture(ReferenceTarget* target) {
  if (auto* g = dynamic_cast<UVGen*>(target)) generator = g;
}
