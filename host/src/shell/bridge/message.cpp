// Decoding of one bridge call and encoding of its answer; see message.h.
#include "shell/bridge/message.h"

#include "shell/bridge/token.h"

namespace lumaroc::shell::bridge {

using nlohmann::json;

// Turns a posted message into a command with parsed arguments, and a result into the answer's JSON
// text. decode_call_text bounds and parses the envelope, then leaves the token and the fields to
// decode_call. This depth scan works on raw text, so nesting is limited before the parser builds
// anything from it; it checks no syntax, which is left to the parser.
int json_depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string and expose its brackets to the count.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With limit 1, the text {"a":[ returns 2 at the second bracket.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

Result<Call> decode_call(const json& message, std::string_view token) {
  // The token is checked before the other fields, so a message without it learns nothing about
  // what else is wrong.
  const auto sent_token = message.is_object() ? message.find("token") : message.end();
  if (!message.is_object() || sent_token == message.end() || !sent_token->is_string() ||
      !same_token(sent_token->get_ref<const std::string&>(), token)) {
    return Error{std::string(kRefusedText)};
  }
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return Error{"invalid invoke: the command name must be a string"};

  Call call{cmd->get<std::string>(), json::object()};
  const auto args = message.find("args");
  if (args == message.end() || args->is_null()) return call;
  if (!args->is_string()) return Error{"invalid invoke: the arguments must be sent as JSON text"};
  const auto& text = args->get_ref<const std::string&>();
  // Size comes before depth, which keeps the scan itself bounded.
  if (text.size() > kMaxArgsBytes) return Error{"invalid invoke: the arguments are larger than 8 MiB"};
  if (json_depth(text, kMaxArgsDepth) > kMaxArgsDepth) {
    return Error{"invalid invoke: the arguments are nested more than 64 levels deep"};
  }
  call.args = json::parse(text, nullptr, false);
  if (call.args.is_discarded()) return Error{"invalid invoke: the arguments are not valid JSON"};
  // The text "null" means no arguments, just like a missing member; arrays and plain values pass
  // through unchanged.
  if (call.args.is_null()) call.args = json::object();
  return call;
}

Result<Call> decode_call_text(std::string_view message_text, std::string_view token) {
  // The arguments inside are limited on their own; this bounds the envelope.
  if (message_text.size() > kMaxArgsBytes + 4096) return Error{"invalid invoke: the arguments are larger than 8 MiB"};
  // Our page script posts a flat envelope; anything deeper is not ours.
  if (json_depth(message_text, 1) > 1) return Error{std::string(kRefusedText)};
  const json message = json::parse(message_text, nullptr, false);
  if (message.is_discarded()) return Error{std::string(kRefusedText)};
  return decode_call(message, token);
}

std::string answer_text(const Result<json>& result) {
  const json envelope = result.ok() ? json{{"ok", true}, {"value", result.value()}}
                                    : json{{"ok", false}, {"error", result.error()}};
  // Invalid UTF-8 in a value is replaced instead of making dump throw, and the output is pure
  // ASCII.
  return envelope.dump(-1, ' ', true, json::error_handler_t::replace);
}

}  // namespace lumaroc::shell::bridge
