// The RSS feeds and the JSON page indexes.
#pragma once

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_feeds(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
