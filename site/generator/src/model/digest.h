// Fingerprints of published assets: SHA-256 in hex and as an integrity value.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::site {

struct Fingerprint {
  std::string hex;        // lower-case hex SHA-256, 64 digits
  std::string integrity;  // "sha256-" + Base64 of the same digest
};

Fingerprint fingerprint(std::string_view bytes);

}  // namespace lumaroc::site
