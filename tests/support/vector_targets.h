#pragma once
// The vector loops choose their instruction set when called: a check run on each one this CPU
// has among those they are compiled for, not only on the widest, which is what users with
// older machines run.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>

template <typename Check>
void OnEveryVectorTarget(Check check) {
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    SCOPED_TRACE(hwy::TargetName(target));
    check();
  }
  hwy::SetSupportedTargetsForTest(0);  // back to every target the CPU has
}
