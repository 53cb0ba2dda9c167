// The private origin under which the web view loads the bundle.
#pragma once

#include <string_view>

namespace lumaroc::server {

// Scheme form: what the content server sees (the Linux web view loads it
// directly; the Windows web view maps the http form onto it).
inline constexpr std::string_view kSchemeOrigin = "lumaroc://localhost";
inline constexpr std::string_view kScheme = "lumaroc";
// Http form: the origin pages are told they come from.
inline constexpr std::string_view kHttpOrigin = "http://lumaroc.localhost";

// True when `address` is a path under `origin` ("ORIGIN/..."), not merely an
// address that begins with the same characters ("ORIGIN.example/...").
constexpr bool is_under_origin(std::string_view address, std::string_view origin) {
  return address.size() > origin.size() && address.starts_with(origin) && address[origin.size()] == '/';
}

}  // namespace lumaroc::server
