#pragma once
// Names each case of a parameterised table after its `name` field, so a failure says which
// row it was: INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(...), CaseName()).
#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};
