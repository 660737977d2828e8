#pragma once
// Names from outside (file names, map names) as a terminal may safely show them: control
// characters, C1 controls, the bidirectional overrides and isolates, and bytes that are not
// UTF-8 become \xHH, so a name can neither move the cursor, change colors nor show its
// characters out of order, and the same bytes always print the same way.
#include <string>
#include <string_view>

#include "host/host_api.h"

namespace standin {

HOST_API std::string Printable(std::string_view text);
// Whether Printable(text) is text itself: nothing in it would be escaped.
HOST_API bool IsPrintable(std::string_view text);
// Printable(text) in single quotes, as errors name files and names: 'frames/a\x1b.png'.
HOST_API std::string QuotedName(std::string_view text);

}  // namespace standin
