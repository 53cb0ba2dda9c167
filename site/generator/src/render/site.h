// Renders the site model into the output tree: pages, feeds, sitemaps,
// JSON indexes and the published assets.
#pragma once

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_site(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
