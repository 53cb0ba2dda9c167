// SHA-256 and Base64 through OpenSSL; see digest.h.
#include "model/digest.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace lumaroc::site {

// Hashes the bytes once and writes that one digest twice, as hex and as Base64, so both fields
// name the same content.
Fingerprint fingerprint(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  Fingerprint f;
  static const char* digits = "0123456789abcdef";
  for (unsigned char c : digest) {
    f.hex += digits[c >> 4];
    f.hex += digits[c & 0xF];
  }
  // 32 bytes give 44 characters plus the NUL that EVP_EncodeBlock appends but leaves out of n.
  unsigned char b64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  const int n = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  f.integrity = "sha256-" + std::string(reinterpret_cast<char*>(b64), static_cast<std::size_t>(n));
  return f;
}

}  // namespace lumaroc::site
