// Rules of the site's words: heading identifiers, word counts and the white
// space trimmed off a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumaroc::site {

// A heading's identifier: its text without punctuation and symbols,
// letters, marks and digits unchanged, white space runs as "-".
std::string heading_id(std::string_view text);

// Words of a plain text: white-space separated pieces; an all-ASCII piece
// counts one, any other piece one per character.
std::size_t word_count(std::string_view text);

// Trims ASCII and ideographic white space at both ends.
std::string trim(std::string_view s);

}  // namespace lumaroc::site
