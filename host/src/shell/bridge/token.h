// The per-process token that every bridge call must carry: only documents
// of our own origin get it (in the injected page script).
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::shell::bridge {

// What a call without the right token is answered with.
inline constexpr std::string_view kRefusedText = "the script bridge answers only the application's own pages";

// 64 random hex digits.
std::string new_token();

// Compares in time that depends on the length only, so a page cannot find
// the token a character at a time.
bool same_token(std::string_view a, std::string_view b);

// The page script that defines __SHELL__, holding `token`.
std::string shell_api_script(std::string_view token);

}  // namespace lumaroc::shell::bridge
