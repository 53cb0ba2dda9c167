// UTF-8 decoding by the Unicode standard's rules: no overlong forms, no
// surrogates, nothing past U+10FFFF. An ill-formed sequence is reported with
// the length of its maximal subpart, the unit that a repair replaces with
// U+FFFD.
#pragma once

#include <cstddef>
#include <string_view>

namespace lumaroc::text {

struct Decoded {
  char32_t code_point = 0;  // 0 when not valid
  std::size_t length = 1;   // bytes read; at least 1
  bool valid = false;
};

// The code point that starts at s[at]; `at` must be below s.size().
Decoded decode_utf8(std::string_view s, std::size_t at);

}  // namespace lumaroc::text
