// Percent-decoding of URL paths into valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::server {

// Every "%" followed by two hex digits (either case) becomes that byte; any
// other "%" stays. The bytes are then read as UTF-8 with U+FFFD in place of
// each maximal invalid subsequence.
std::string percent_decode(std::string_view text);

// Replaces each maximal invalid UTF-8 subsequence of `bytes` with U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace lumaroc::server
