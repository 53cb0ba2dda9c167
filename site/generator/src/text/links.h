// The percent-encoding of the links the site writes.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::site {

// Percent-encodes every byte of a non-ASCII character (upper-case hex
// digits); ASCII stays as it is. Used for every link the site writes.
std::string encode_link(std::string_view path);

// Percent-encodes every non-ASCII byte with lower-case hex digits: the
// form of in-page links to heading and archive identifiers.
std::string encode_fragment(std::string_view id);

}  // namespace lumaroc::site
