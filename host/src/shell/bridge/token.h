// The per-process token that every bridge call must carry: only documents
// of our own origin get it (in the injected page script).
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::shell::bridge {

// 64 random hex digits.
std::string new_token();

// Compares in time that depends on the length only, so a page cannot find
// the token a character at a time.
bool same_token(std::string_view a, std::string_view b);

}  // namespace lumaroc::shell::bridge
