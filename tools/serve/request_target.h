// The request target as the development server reads it, whatever form the
// client sent it in. Pure functions, fuzzed and tested without a socket.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::serve {

// The origin form ("/path?query") of a request target: itself when it
// starts with "/", the part from the first "/" after the host when it is in
// absolute form ("http://host:port/path"; "/" when nothing follows the
// host), else the target after a "/" ("*" gives "/*"); "" stays "".
std::string origin_form(std::string_view target);

// The content server's address for a request target: the private origin in
// its scheme form followed by the target's origin form.
std::string content_address(std::string_view target);

}  // namespace lumaroc::serve
