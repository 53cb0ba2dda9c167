// Reading a command's arguments out of the page's arguments object, with
// the invalid-arguments texts pages are rejected with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/api/command_context.h"
#include "shell/api/result.h"

namespace lumaroc::shell {

// "invalid args `KEY` for command `COMMAND`: DETAIL"
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view detail);

// "command COMMAND missing required key KEY"
std::string missing_key_detail(std::string_view command, std::string_view key);

// "invalid type: number 5, expected a string"
std::string type_mismatch_detail(const nlohmann::json& value, std::string_view expected);

// Required arguments: absent keys and values of another type fail with the
// invalid-arguments text.
Result<std::string> string_arg(const nlohmann::json& args, std::string_view command, std::string_view key);
Result<bool> bool_arg(const nlohmann::json& args, std::string_view command, std::string_view key);
Result<double> number_arg(const nlohmann::json& args, std::string_view command, std::string_view key);
Result<nlohmann::json> any_arg(const nlohmann::json& args, std::string_view command, std::string_view key);
// A callback or listener number: a JSON integer from 0 up.
Result<std::uint64_t> id_arg(const nlohmann::json& args, std::string_view command, std::string_view key);

// Optional arguments: absent or null gives nullopt.
Result<std::optional<std::string>> optional_string_arg(const nlohmann::json& args, std::string_view command,
                                                       std::string_view key);

// The value of a command's "color" key: [r, g, b], [r, g, b, a] or
// {r, g, b[, a]} with channels 0-255 (alpha 255 when left out).
Result<Rgba> color_value(const nlohmann::json& value, std::string_view command);

}  // namespace lumaroc::shell
