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

}  // namespace lumaroc::server
