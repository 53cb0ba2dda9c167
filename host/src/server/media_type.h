// The media type of an answer, from the file's bytes and the request path.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumaroc::server {

std::string_view media_type(std::span<const std::uint8_t> bytes, std::string_view request_path);

// The type that the extension table gives for `request_path`.
std::string_view type_by_extension(std::string_view request_path);

}  // namespace lumaroc::server
