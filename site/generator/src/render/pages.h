// The pages of every kind, each in its frame.
#pragma once

#include <string>

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_pages(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
