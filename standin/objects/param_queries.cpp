/*
 * Answers a parameter block's name and dimension queries by writing into the asker's own record,
 * whose address travels in partId.
 */
#include "standin/objects/param_queries.h"

namespace standin {

bool AnswerParameterQuery(PartID partId, RefMessage message, std::span<const char* const> names,
                          ParamDimension* (*dimensionOf)(int index)) {
  const auto known = [&names](std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < names.size();
  };
  if (message == REFMSG_GET_PARAM_NAME) {
    // The message alone tells which record partId points to, so the cast is valid only after this
    // check.
    auto* query = reinterpret_cast<ParamNameQuery*>(partId);
    if (known(query->index)) query->name = names[static_cast<std::size_t>(query->index)];
    return true;
  }
  if (message == REFMSG_GET_PARAM_DIM) {
    auto* query = reinterpret_cast<ParamDimQuery*>(partId);
    if (known(query->index)) query->dim = dimensionOf(query->index);
    return true;
  }
  return false;
}

}  // namespace standin
