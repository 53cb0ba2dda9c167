// The taxonomies of a language tree: tags, categories and series, each
// term with its monographs, terms in the language's collation order.
#include "load/taxonomies.h"

#include <map>

#include "load/collate.h"

namespace lumaroc::site {

namespace {

// The monographs of each term of taxonomy `key`, order-number order.
std::map<std::string, std::vector<const Monograph*>> pages_by_term(const LanguageSite& ls, const std::string& key) {
  std::map<std::string, std::vector<const Monograph*>> by_term;
  for (const auto& m : ls.monographs) {
    if (key == "tags") {
      for (const auto& t : m.tags) by_term[t].push_back(&m);
    } else {
      by_term[key == "categories" ? m.category : m.series].push_back(&m);
    }
  }
  return by_term;
}

}  // namespace

void build_taxonomies(LanguageSite& ls, std::vector<std::string>& errors) {
  const auto collator = Collator::open(ls.lang.collation);
  if (!collator) {
    errors.push_back("no collation for locale '" + ls.lang.collation + "' (language " + ls.lang.code + ")");
    return;
  }
  for (const char* key : {"tags", "categories", "series"}) {
    Taxonomy tax;
    tax.key = key;
    auto by_term = pages_by_term(ls, tax.key);
    std::vector<std::string> names;
    for (const auto& [name, pages] : by_term) names.push_back(name);
    collator->sort(names);
    for (const auto& n : names) tax.terms.push_back(Term{n, by_term[n]});
    ls.taxonomies.push_back(std::move(tax));
  }
}

}  // namespace lumaroc::site
