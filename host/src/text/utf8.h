// UTF-8 decoding by the Unicode standard's rules: no overlong forms, no
// surrogates, nothing past U+10FFFF. An ill-formed sequence is reported with
// the length of its maximal subpart, the unit that a repair replaces with
// U+FFFD. Also the walk by code points that makes that repair.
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

// Walks a text by code points: the one at s[i] (i below s.size()), with i
// moved past it; an ill-formed sequence gives U+FFFD and is passed over as
// its maximal subpart.
inline char32_t next_code_point(std::string_view s, std::size_t& i) {
  const Decoded d = decode_utf8(s, i);
  i += d.length;
  return d.valid ? d.code_point : 0xFFFD;
}

}  // namespace lumaroc::text
