// What the page interface script posts for one call, decoded the same way on
// every backend: a JSON object {token, cmd, args} whose "args" is the JSON
// text of the call's arguments (the page serialises them itself, so that a
// value JSON cannot carry is refused there with a clear text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/api/result.h"

namespace lumaroc::shell::bridge {

// Limits on what a page can make the host hold for one call.
inline constexpr std::size_t kMaxArgsBytes = 8u << 20;
inline constexpr int kMaxArgsDepth = 64;

struct Call {
  std::string command;  // exactly as sent: may hold any byte, NUL included
  nlohmann::json args;  // an empty object when the page passed none
};

// Decodes one posted message (already parsed from JSON) that must carry
// `token`. Errors are the texts the page's promise rejects with.
Result<Call> decode_call(const nlohmann::json& message, std::string_view token);

// The same from the message's JSON text.
Result<Call> decode_call_text(std::string_view message_text, std::string_view token);

// The answer of one call as the page script reads it: the JSON text of
// {"ok": true, "value": V} or {"ok": false, "error": TEXT}.
std::string answer_text(const Result<nlohmann::json>& result);

// Nesting depth of the arrays and objects of JSON text, strings skipped;
// stops counting once past `limit`.
int json_depth(std::string_view text, int limit);

}  // namespace lumaroc::shell::bridge
