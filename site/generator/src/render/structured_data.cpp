// The pages' JSON-LD script elements; see structured_data.h.
#include "render/structured_data.h"

#include <nlohmann/json.hpp>

#include "text/html.h"
#include "text/links.h"
#include "text/words.h"

namespace lumaroc::site {

namespace {

using json = nlohmann::ordered_json;

// The data goes in raw, as entities would not be decoded inside a script element. markup_safe_json
// has already replaced the characters that could end it.
std::string json_ld(const json& data) {
  Html h;
  h.open("script", {{"type", "application/ld+json"}}).raw(markup_safe_json(data)).close("script").nl();
  return h.take();
}

}  // namespace

std::string organization(const Site& site, const std::string& home, const std::string& description) {
  // The ordered JSON type writes the keys as listed here. sameAs needs json::array(), because
  // empty braces would become null and not [].
  json org = {{"@context", "https://schema.org"}, {"@type", "Organization"}, {"name", site.settings.title},
              {"url", encode_link(home)}, {"description", description}, {"logo", site.settings.publisher_logo},
              {"sameAs", json::array()}};
  return json_ld(org);
}

std::string breadcrumb_list(const Links& items) {
  // Starting from an explicit array makes an empty trail come out as [] and not null.
  json list = json::array();
  // Positions count from 1 in the order of the links: a trail of A, B and C gets 1, 2 and 3.
  int pos = 1;
  for (const auto& [name, url] : items)
    list.push_back({{"@type", "ListItem"}, {"position", pos++}, {"name", name}, {"item", encode_link(url)}});
  json j = {{"@context", "https://schema.org"}, {"@type", "BreadcrumbList"}, {"itemListElement", list}};
  return json_ld(j);
}

std::string blog_posting(const Site& site, const LanguageSite& ls, const std::string& title,
                         const std::string& description, const std::vector<std::string>& tags,
                         const std::string& plain, const std::optional<Date>& date, const std::string& url) {
  // Nested brace lists of key and value pairs become JSON objects, while the tags vector becomes
  // an array, empty when there are no tags. The word count is written as a string and is taken
  // from the same text as articleBody. Both dates come from the one date passed in.
  json j = {{"@context", "https://schema.org"},
            {"@type", "BlogPosting"},
            {"headline", title},
            {"name", title},
            {"description", description},
            {"keywords", tags},
            {"articleBody", plain},
            {"wordCount", std::to_string(word_count(plain))},
            {"inLanguage", ls.lang.code},
            {"datePublished", iso8601(date)},
            {"dateModified", iso8601(date)},
            {"mainEntityOfPage", {{"@type", "WebPage"}, {"@id", encode_link(url)}}},
            {"publisher",
             {{"@type", "Organization"},
              {"name", site.settings.title},
              {"logo", {{"@type", "ImageObject"}, {"url", site.settings.publisher_logo}}}}}};
  return json_ld(j);
}

}  // namespace lumaroc::site
