// List pages of entries with their pagination.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "render/page.h"

namespace lumaroc::site {

// One entry of a list page.
struct Entry {
  std::string title, summary, url;
};

// A section list or term page (`tag`) with all its pages and the alias of
// its first page.
void list_pages(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& page,
                const std::string& header_html, const std::vector<Entry>& entries, bool tag);

}  // namespace lumaroc::site
