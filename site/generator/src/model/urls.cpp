// The addresses of the site's pages; see urls.h.
#include "model/urls.h"

namespace lumaroc::site {

// Builds root-relative addresses that begin and end with a slash, unencoded, from a language code
// and the names in the model.
std::string home_url(const std::string& code) { return "/" + code + "/"; }

std::string section_url(const std::string& code, const Section& s) {
  return "/" + code + "/cloudhub/" + (s.path.empty() ? "" : s.path + "/");
}

// The slug follows cloudhub/ directly; the section does not enter the address.
std::string monograph_url(const std::string& code, const Monograph& m) {
  return "/" + code + "/cloudhub/" + m.slug + "/";
}

std::string taxonomy_url(const std::string& code, const std::string& key) { return "/" + code + "/" + key + "/"; }

std::string term_url(const std::string& code, const std::string& key, const std::string& term) {
  return "/" + code + "/" + key + "/" + term + "/";
}

}  // namespace lumaroc::site
