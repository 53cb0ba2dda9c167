// The page window of a paginated list's navigation.
#pragma once

#include <vector>

namespace lumaroc::site {

// The shown items for a list of `pages` pages at page `current`: page
// numbers ascending, 0 standing for one ellipsis. Empty for one page.
std::vector<int> page_window(int pages, int current);

}  // namespace lumaroc::site
