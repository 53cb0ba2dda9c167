// Content-type sniffing from a file's leading bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumaroc::server {

// The type whose signature the bytes start with, or "" if none matches.
// Plain-text signatures (byte-order marks) give "text/plain".
std::string_view sniff(std::span<const std::uint8_t> bytes);

}  // namespace lumaroc::server
