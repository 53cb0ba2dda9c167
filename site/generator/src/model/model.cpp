// Lookups on the site model that loading and rendering share.
#include "model/model.h"

namespace lumaroc::site {

const std::string& Language::label(const std::string& key) const {
  static const std::string none;
  const auto it = labels.find(key);
  return it == labels.end() ? none : it->second;
}

const LanguageSite* Site::language(const std::string& code) const {
  for (const auto& l : languages)
    if (l.lang.code == code) return &l;
  return nullptr;
}

bool term_in_other_language(const Site& site, const LanguageSite& ls, const std::string& key, const std::string& name) {
  for (const auto& other : site.languages) {
    if (&other == &ls) continue;
    for (const auto& t : other.taxonomies)
      if (t.key == key)
        for (const auto& term : t.terms)
          if (term.name == name) return true;
  }
  return false;
}

std::vector<const Monograph*> monographs_below(const Site& site, const LanguageSite& ls, int section) {
  std::vector<const Monograph*> out;
  for (const auto& m : ls.monographs) {
    for (int s = m.section; s >= 0; s = site.sections[static_cast<std::size_t>(s)].parent) {
      if (s == section) {
        out.push_back(&m);
        break;
      }
    }
  }
  return out;
}

}  // namespace lumaroc::site
