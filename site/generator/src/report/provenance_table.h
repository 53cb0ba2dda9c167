// The provenance record as the text table `lumaroc-site --provenance` prints.
#pragma once

#include <string>

#include "model/model.h"

namespace lumaroc::site {

// One row per monograph and section (language, order-number and text
// order), followed by summary counts and, last, for each monograph the
// sections not checked against the whole 2025 text.
std::string provenance_table(const Site& site);

}  // namespace lumaroc::site
