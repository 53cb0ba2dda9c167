// Link encoding; see links.h.
#include "text/links.h"

namespace lumaroc::site {

namespace {

std::string encode_non_ascii(std::string_view s, const char* digits) {
  std::string out;
  // Three output bytes per input byte is the worst case.
  out.reserve(s.size() * 3);
  // Read as unsigned, a byte such as 0xE4 passes 0x7F and its halves index the 16 digits, giving
  // "%E4"; a "%" already present is copied.
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string encode_link(std::string_view path) { return encode_non_ascii(path, "0123456789ABCDEF"); }

std::string encode_fragment(std::string_view id) { return encode_non_ascii(id, "0123456789abcdef"); }

}  // namespace lumaroc::site
