// The bridge token; see token.h.
#include "shell/bridge/token.h"

#include <random>

#include "shell/bridge/placeholder.h"
#include "shell/bridge/scripts.h"

namespace lumaroc::shell::bridge {

// Makes the token, compares it and fills it into the page script. Each of the eight device values
// yields eight hex digits, lowest four bits first, giving 64 in all.
std::string new_token() {
  std::random_device device;
  std::string token;
  constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    const unsigned value = device();
    for (int nibble = 0; nibble < 8; ++nibble) token.push_back(kHex[(value >> (nibble * 4)) & 0xF]);
  }
  return token;
}

bool same_token(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are collected rather than returned at the first one; diff stays zero only if all
  // bytes match.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string shell_api_script(std::string_view token) {
  return fill_placeholder(kShellApiScript, kTokenPlaceholder, token);
}

}  // namespace lumaroc::shell::bridge
