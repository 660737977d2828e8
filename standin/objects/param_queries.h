#pragma once
// How the host's own objects answer the two queries their parameter blocks send about a
// parameter: its name and its dimension.
#include <span>

#include "host/paramblock.h"

namespace standin {

// For REFMSG_GET_PARAM_NAME and REFMSG_GET_PARAM_DIM: fills the record for a parameter index
// below names.size() from names and dimensionOf, leaves it for any other, and gives true
// (the query is answered). False for any other message.
HOST_API bool AnswerParameterQuery(PartID partId, RefMessage message,
                                   std::span<const char* const> names,
                                   ParamDimension* (*dimensionOf)(int index));

}  // namespace standin
