// The instructions page's content, from the language's data file.
#pragma once

#include <string>

#include "model/model.h"

namespace lumaroc::site {

// Its heading and lines (inside the page's post-content div).
std::string instructions_html(const Language& lang);

}  // namespace lumaroc::site
