// The pages of every kind, each in its frame.
#pragma once

#include <string>

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

void render_pages(const Site& site, OutputTree& out);

// The instructions page's content (inside its post-content div).
std::string instructions_html(const Language& lang);

}  // namespace lumaroc::site
