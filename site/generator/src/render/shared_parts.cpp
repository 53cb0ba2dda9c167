// Parts that several pages share; see shared_parts.h.
#include "render/shared_parts.h"

#include <algorithm>

#include "model/urls.h"
#include "text/links.h"

namespace lumaroc::site {

// Takes the first configured language that differs from the page's own: with zh and en, en gets zh
// and zh gets en. The result holds references into site or ls, so both must outlive it.
OtherLanguage other_language(const Site& site, const LanguageSite& ls) {
  const std::string* code = &ls.lang.code;
  for (const auto& c : site.settings.languages) {
    if (c != ls.lang.code) {
      code = &c;
      break;
    }
  }
  // Without a matching language site the code itself serves as the name.
  const auto* other = site.language(*code);
  return {*code, other ? other->lang.switch_name : *code};
}

// The text is written raw because HTML does not decode entities inside a script; it must therefore
// not contain a closing script tag.
void inline_script(Html& h, const std::string& text) {
  if (text.empty()) return;
  h.raw("<script>").raw(text).raw("</script>\n");
}

// A chevron follows each link, the last one too.
void breadcrumbs(Html& h, const Site& site, const Links& links) {
  const auto& chevron = site.assets.icons.at("chevron-right.svg");
  h.open("nav", {{"class", "breadcrumbs"}, {"role", "navigation"}, {"aria-label", "Breadcrumb"}}).nl();
  for (const auto& [name, url] : links) h.element("a", {{"href", encode_link(url)}}, name).raw(chevron).nl();
  h.close("nav").nl();
}

// Climbs by parent index until it is negative, which marks a root section, then reverses the
// chain. A root section without include_self gives an empty trail.
Links section_trail(const Site& site, const LanguageSite& ls, int section, bool include_self) {
  Links chain;
  int s = include_self ? section : site.sections[static_cast<std::size_t>(section)].parent;
  for (; s >= 0; s = site.sections[static_cast<std::size_t>(s)].parent) {
    const auto& sec = site.sections[static_cast<std::size_t>(s)];
    chain.emplace_back(sec.title.at(ls.lang.code), section_url(ls.lang.code, sec));
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace lumaroc::site
