// Parts that several pages share: the other language, inline scripts,
// breadcrumbs and the trail of sections above a page.
#pragma once

#include <string>

#include "model/model.h"
#include "render/page.h"
#include "text/html.h"

namespace lumaroc::site {

// The language the switch leads to, and the name the switch shows.
struct OtherLanguage {
  const std::string& code;
  const std::string& name;
};
OtherLanguage other_language(const Site& site, const LanguageSite& ls);

// A script element holding `text`; nothing when the text is empty.
void inline_script(Html& h, const std::string& text);

void breadcrumbs(Html& h, const Site& site, const Links& links);

// The sections from the root down to `section`'s parent, or to `section`
// itself with `include_self`.
Links section_trail(const Site& site, const LanguageSite& ls, int section, bool include_self);

}  // namespace lumaroc::site
