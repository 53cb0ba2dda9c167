// Parts that several pages share: the other language, inline scripts,
// breadcrumbs, and list pages of entries with their pagination.
#pragma once

#include <string>
#include <vector>

#include "html.h"
#include "output.h"
#include "page.h"

namespace lumaroc::site {

// The language the switch leads to, and the name the switch shows.
struct OtherLanguage {
  const std::string& code;
  const std::string& name;
};
OtherLanguage other_language(const Site& site, const LanguageSite& ls);

// A script element holding `text`; nothing when the text is empty.
void inline_script(Html& h, const std::string& text);

void breadcrumbs(Html& h, const Links& links);

// The sections from the root down to `section`'s parent, or to `section`
// itself with `include_self`.
Links section_trail(const Site& site, const LanguageSite& ls, int section, bool include_self);

// One entry of a list page.
struct Entry {
  std::string title, summary, url;
};

// A section list or term page (`tag`) with all its pages and the alias of
// its first page.
void list_pages(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& page,
                const std::string& header_html, const std::vector<Entry>& entries, bool tag);

}  // namespace lumaroc::site
