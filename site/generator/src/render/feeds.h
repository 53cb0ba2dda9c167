// The feeds, sitemaps, JSON indexes and robots.txt.
#pragma once

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_feeds(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
