// Each language tree's list of pages: which pages there are, where each
// stands, which have a twin in the other languages and when each last
// changed. Pages, feeds, sitemaps and the JSON indexes read it.
#pragma once

#include <string>

#include "model/model.h"

namespace lumaroc::site {

// Fills every language's `pages`; the site's monographs and taxonomies are
// complete.
void build_page_lists(Site& site);

// The address of a page of language `from` in language `to`: the same
// below that language's root.
std::string twin_url(const SitePage& page, const std::string& from, const std::string& to);

}  // namespace lumaroc::site
