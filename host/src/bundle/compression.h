// Brotli decoding of one packed stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumaroc::bundle {

// Decodes a whole Brotli stream whose output is exactly `size` bytes.
// A damaged stream, or one of another length, gives nothing.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream,
                                                    std::size_t size);

}  // namespace lumaroc::bundle
