// Identifier, word and white-space rules; see words.h.
#include "text/words.h"

#include <unicode/uchar.h>

#include "text/utf8.h"
#include "text/utf8_encode.h"

namespace lumaroc::site {

using text::append_utf8;
using text::next_code_point;

namespace {

bool is_space(char32_t cp) { return cp == 0x3000 || u_isUWhiteSpace(static_cast<UChar32>(cp)); }

}  // namespace

std::string heading_id(std::string_view text) {
  std::string out;
  bool pending_dash = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = next_code_point(text, i);
    if (is_space(cp)) {
      // The dash waits for the next kept character, so white space at either end gives none.
      // Dropped characters leave it waiting: "A - B" becomes "A-B", with one dash.
      pending_dash = !out.empty();
      continue;
    }
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(cp));
    if (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) {
      if (pending_dash) out += '-';
      pending_dash = false;
      append_utf8(out, cp);
    }
  }
  return out;
}

std::size_t word_count(std::string_view text) {
  std::size_t words = 0;
  std::size_t chars = 0;
  bool ascii = true;
  auto flush = [&] {
    // "三七 radix" counts 2 + 1 = 3, and the mixed piece "A三" counts 2, since one non-ASCII
    // character makes the whole piece count by character.
    if (chars > 0) words += ascii ? 1 : chars;
    chars = 0;
    ascii = true;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = next_code_point(text, i);
    if (is_space(cp)) {
      flush();
      continue;
    }
    ++chars;
    if (cp >= 0x80) ascii = false;
  }
  // The last piece may have no white space after it.
  flush();
  return words;
}

std::string trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  auto space_at = [&](std::size_t i) {
    if (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r') return 1;
    // The ideographic space is three bytes in UTF-8 and is compared whole, because its bytes also
    // occur in other characters: "一" ends in 0x80 too.
    if (s.substr(i, 3) == "\xE3\x80\x80") return 3;
    return 0;
  };
  while (b < e) {
    const int n = space_at(b);
    if (n == 0) break;
    b += n;
  }
  while (e > b) {
    // space_at looks forward from its index, so from the end the three-byte space needs its own
    // test, kept from reaching back before b.
    if (e - b >= 3 && s.substr(e - 3, 3) == "\xE3\x80\x80") {
      e -= 3;
    } else if (space_at(e - 1) == 1) {
      --e;
    } else {
      break;
    }
  }
  return std::string(s.substr(b, e - b));
}

}  // namespace lumaroc::site
