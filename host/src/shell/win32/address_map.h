// The private origin as the WebView2 web view sees it (plain http on a host
// name that is never resolved) and as the content server takes it (the
// scheme form). Pure functions, tested on every platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumaroc::shell::win32 {

// True when `address` is of the http form of the private origin: the
// origin itself followed by "/", "?", "#" or nothing.
bool is_private_address(std::string_view address);

// "http://lumaroc.localhost/zh/?q#f" -> "lumaroc://localhost/zh/?q#f";
// nullopt for an address of any other origin.
std::optional<std::string> to_scheme_form(std::string_view address);

}  // namespace lumaroc::shell::win32
