// The pages' structured data: JSON-LD script elements of schema.org types.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/model.h"
#include "render/page.h"

namespace lumaroc::site {

// The site as an organisation, on the home page at `home`.
std::string organization(const Site& site, const std::string& home, const std::string& description);

// The trail of links to a page, itself last.
std::string breadcrumb_list(const Links& items);

// A page read as an article; `plain` is its text, `date` absent on undated pages.
std::string blog_posting(const Site& site, const LanguageSite& ls, const std::string& title,
                         const std::string& description, const std::vector<std::string>& tags,
                         const std::string& plain, const std::optional<Date>& date, const std::string& url);

}  // namespace lumaroc::site
