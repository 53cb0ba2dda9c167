// The addresses of the site's pages, raw; links encode them.
#pragma once

#include <string>

#include "model/model.h"

namespace lumaroc::site {

std::string home_url(const std::string& code);
std::string section_url(const std::string& code, const Section& s);
std::string monograph_url(const std::string& code, const Monograph& m);
std::string taxonomy_url(const std::string& code, const std::string& key);
std::string term_url(const std::string& code, const std::string& key, const std::string& term);

}  // namespace lumaroc::site
