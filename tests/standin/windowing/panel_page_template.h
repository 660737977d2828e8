#pragma once
// Template 1038's bytes and its control ids, in template order, in a header that names no
// window-system type, so that code built against either window system can ask for them.
#include <cstdint>
#include <vector>

struct PageTemplate {
  std::vector<std::uint8_t> bytes;
  std::vector<int> ids;
};
PageTemplate PanelPageTemplate();
