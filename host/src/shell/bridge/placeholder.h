// Filling a placeholder in an embedded page script, the one way every page
// script gets its per-process values.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::shell::bridge {

// `text` with every `placeholder` replaced by `value`; a value that contains
// the placeholder is not filled again.
std::string fill_placeholder(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace lumaroc::shell::bridge
