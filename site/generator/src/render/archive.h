// The archive's body: every monograph, newest first, grouped by year and
// month.
#pragma once

#include <string>

#include "model/model.h"

namespace lumaroc::site {

std::string archive_html(const LanguageSite& ls);

}  // namespace lumaroc::site
