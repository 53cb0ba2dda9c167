#include "bundle/compression.h"

#include <brotli/decode.h>

namespace lumaroc::bundle {

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream,
                                                    std::size_t size) {
  // One byte of headroom lets an over-long stream show itself as a wrong
  // length instead of as a full buffer that looks complete.
  std::vector<std::uint8_t> out(size + 1);
  std::size_t written = out.size();
  const BrotliDecoderResult r =
      BrotliDecoderDecompress(stream.size(), stream.data(), &written, out.data());
  if (r != BROTLI_DECODER_RESULT_SUCCESS || written != size) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace lumaroc::bundle
