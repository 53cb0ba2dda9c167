// Each language's sitemap, the sitemap index and robots.txt.
#pragma once

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_sitemaps(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
