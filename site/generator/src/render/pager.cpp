// Page window; see pager.h. Shows page 1, the last page and every page
// within two of the current one; each gap becomes one ellipsis.
#include "render/pager.h"

namespace lumaroc::site {

std::vector<int> page_window(int pages, int current) {
  std::vector<int> out;
  if (pages <= 1) return out;
  int last = 0;
  for (int p = 1; p <= pages; ++p) {
    const bool shown = p == 1 || p == pages || (p >= current - 2 && p <= current + 2);
    if (!shown) continue;
    if (last != 0 && p > last + 1) out.push_back(0);
    out.push_back(p);
    last = p;
  }
  return out;
}

}  // namespace lumaroc::site
