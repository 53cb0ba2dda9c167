// Building the taxonomies of a language tree from its monographs.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

// Fills ls.taxonomies (tags, categories, series); a language without a
// collator for its locale is reported and gets none.
void build_taxonomies(LanguageSite& ls, std::vector<std::string>& errors);

}  // namespace lumaroc::site
