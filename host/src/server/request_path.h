// From a request address to the request path, and from a candidate path
// to a bundle key.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::server {

// The decoded path of `address` without its leading "/"; "index.html" when
// the address names the root or is not of the private origin.
std::string request_path(std::string_view address);

// The bundle key of a candidate: segments split at "/" and "\", empty and
// "." segments dropped, ".." kept as it is.
std::string make_key(std::string_view candidate);

}  // namespace lumaroc::server
