// How md4c's HTML renderer writes what its parser reports; see
// html_text.h.
#include "markdown/html_text.h"

#include <cstddef>

#include "text/html.h"
#include "text/plain_text.h"

// libmd4c-html's table of named character references, the one its own HTML
// renderer decodes by: the library exports it without declaring it in a
// header. A name is looked up with its "&" and ";".
extern "C" {
struct Md4cEntity {
  const char* name;
  unsigned codepoints[2];  // the second is 0 for a one-character reference
};
const Md4cEntity* entity_lookup(const char* name, std::size_t name_size);
}

namespace lumaroc::site {

namespace {

unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A' + 10);
  return static_cast<unsigned>(c - 'a' + 10);
}

// A URL in an attribute: bytes outside the letters, digits and the URL
// punctuation below are percent-encoded (upper-case hex), "&" is escaped.
void append_url(std::string& out, std::string_view url) {
  static constexpr std::string_view kKept = "~-_.+!*(),%#@?=;:/$";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c == '&') {
      out += "&amp;";
    } else if (alnum || c == '\0' || kKept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
}

}  // namespace

std::optional<std::string> decode_reference(std::string_view ref) {
  std::string out;
  if (ref.size() > 3 && ref[1] == '#') {
    const bool hex = ref[2] == 'x' || ref[2] == 'X';
    unsigned cp = 0;
    for (std::size_t i = hex ? 3 : 2; i + 1 < ref.size(); ++i)
      cp = hex ? 16 * cp + hex_value(ref[i]) : 10 * cp + static_cast<unsigned>(ref[i] - '0');
    append_referenced(out, cp);
    return out;
  }
  const auto* e = entity_lookup(ref.data(), ref.size());
  if (!e) return std::nullopt;
  append_referenced(out, e->codepoints[0]);
  if (e->codepoints[1]) append_referenced(out, e->codepoints[1]);
  return out;
}

void append_text(std::string& out, std::string_view escaped) {
  for (char c : escaped)
    if (c != '\0') out += c;
}

void append_attribute(std::string& out, const MD_ATTRIBUTE& a, AttrForm form) {
  auto append = [&](std::string_view s) {
    if (form == AttrForm::url) append_url(out, s);
    else append_text(out, escape(s));
  };
  for (int i = 0; a.substr_offsets[i] < a.size; ++i) {
    const std::string_view piece(a.text + a.substr_offsets[i], a.substr_offsets[i + 1] - a.substr_offsets[i]);
    switch (a.substr_types[i]) {
      case MD_TEXT_NULLCHAR:
        out += kReplacementCharacter;
        break;
      case MD_TEXT_ENTITY:
        append(decode_reference(piece).value_or(std::string(piece)));
        break;
      default:
        append(piece);
        break;
    }
  }
}

}  // namespace lumaroc::site
