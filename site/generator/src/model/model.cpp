// Lookups on the site model that loading and rendering share.
#include "model/model.h"

namespace lumaroc::site {

// Finds entries of the loaded model and answers a miss with an empty string, a null pointer or an
// empty optional.
const std::string& Language::label(const std::string& key) const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  const auto it = labels.find(key);
  return it == labels.end() ? none : it->second;
}

const LanguageSite* Site::language(const std::string& code) const {
  for (const auto& l : languages)
    if (l.lang.code == code) return &l;
  return nullptr;
}

std::optional<Date> newest(const std::vector<const Monograph*>& monographs) {
  std::optional<Date> d;
  // Equal instants keep the earlier entry's date.
  for (const auto* m : monographs)
    if (!d || m->date > *d) d = m->date;
  return d;
}

}  // namespace lumaroc::site
