#include <algorithm>
#include <span>

#include "host/reference.h"

ReferenceTarget::~ReferenceTarget() {
  for (ReferenceMaker* maker : dependents) {
    auto it = std::find(maker->referred.begin(), maker->referred.end(), this);
    if (it != maker->referred.end()) maker->referred.erase(it);
  }
}

ReferenceTarget* ReferenceTarget::Clone(RemapDir&) { return this; }

RefResult ReferenceTarget::NotifyDependents(Interval changeInterval, PartID partId,
                                            RefMessage message, SClass_ID classFilter,
                                            int propagate, ReferenceTarget* sender) {
  ReferenceTarget* from = sender ? sender : this;
  // A dependent may change the list while it handles the message: work from a copy, once
  // per dependent, skipping any that left meanwhile. A target has few dependents, and a
  // message goes out on every change: the copy of a few is kept on the stack.
  constexpr std::size_t FEW = 8;
  ReferenceMaker* few[FEW];
  std::vector<ReferenceMaker*> many;
  if (dependents.size() > FEW) many.resize(dependents.size());
  ReferenceMaker** const first = many.empty() ? few : many.data();
  ReferenceMaker** last = first;
  for (ReferenceMaker* maker : dependents) {
    if (std::find(first, last, maker) == last) *last++ = maker;
  }
  for (ReferenceMaker* maker : std::span(first, last)) {
    if (std::find(dependents.begin(), dependents.end(), maker) == dependents.end()) continue;
    if (classFilter != NOTIFY_ALL_CLASSES && maker->SuperClassCode() != classFilter) continue;
    PartID part = partId;
    if (maker->OnReferenceMessage(changeInterval, from, part, message) == REF_STOP) continue;
    if (!propagate) continue;
    if (auto* target = dynamic_cast<ReferenceTarget*>(maker)) {
      target->NotifyDependents(changeInterval, part, message, classFilter, propagate, nullptr);
    }
  }
  return REF_SUCCEED;
}
