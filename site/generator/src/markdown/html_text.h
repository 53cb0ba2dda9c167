// How md4c's HTML renderer writes what its parser reports, for a walk over
// the parser that writes the same HTML: text escaped, references decoded by
// the renderer's own table, URLs percent-encoded.
#pragma once

#include <md4c.h>

#include <optional>
#include <string>
#include <string_view>

namespace lumaroc::site {

// The characters a reference the parser reported stands for ("&#x4E09;",
// "&copy;"), or nothing when its name is unknown. The parser has checked
// the form: digits of a numeric one fit. A reference to no character is
// U+FFFD (append_referenced): md4c's renderer agrees for 0 and values past
// U+10FFFF but writes a surrogate's ill-formed bytes.
std::optional<std::string> decode_reference(std::string_view ref);

// Escaped text as md4c's renderer writes it: without NUL bytes (the parser
// hands on the byte of a NUL it reported as replaced with the text after it).
void append_text(std::string& out, std::string_view escaped);

enum class AttrForm { text, url };

// An attribute's value as the parser gives it, in pieces of text,
// references and replaced NUL characters, escaped as text or as a URL.
void append_attribute(std::string& out, const MD_ATTRIBUTE& a, AttrForm form);

}  // namespace lumaroc::site
