// Argument reading for commands and the texts of its failures.
#include "shell/api/command_args.h"

#include <cmath>
#include <cstdint>

namespace lumaroc::shell {

namespace {

// Both integer storage types share one word, so the text does not depend on how the number is
// stored. Kinds without a case of their own fall to "value".
std::string_view kind_of(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "integer";
    case nlohmann::json::value_t::number_float: return "floating point";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

// The result points into `args`, so it holds only while `args` lives unchanged. Arguments that are
// not an object count as having no keys, which makes them fail as a missing key.
const nlohmann::json* find(const nlohmann::json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

// `check` must accept only what get<T> can convert, because get throws on other types. A key that
// is present with null is not missing: it goes to `check` and normally fails as a type mismatch.
template <class T, class Check>
Result<T> typed_arg(const nlohmann::json& args, std::string_view command, std::string_view key,
                    std::string_view expected, Check check) {
  const nlohmann::json* value = find(args, key);
  if (value == nullptr) return Error{invalid_args_text(command, key, missing_key_detail(command, key))};
  if (!check(*value)) return Error{invalid_args_text(command, key, type_mismatch_detail(*value, expected))};
  return value->get<T>();
}

}  // namespace

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view detail) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(detail);
  return text;
}

std::string missing_key_detail(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text.append(command).append(" missing required key ").append(key);
  return text;
}

// Scalars are quoted as JSON, so 5 where a string is wanted gives "invalid type: integer `5`,
// expected a string". Arrays, objects and null are only named, which keeps page data of unbounded
// size out of the text.
std::string type_mismatch_detail(const nlohmann::json& value, std::string_view expected) {
  std::string text = "invalid type: ";
  text.append(kind_of(value));
  if (value.is_primitive() && !value.is_null()) text.append(" `").append(value.dump()).append("`");
  text.append(", expected ").append(expected);
  return text;
}

Result<std::string> string_arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  return typed_arg<std::string>(args, command, key, "a string", [](const auto& v) { return v.is_string(); });
}

Result<bool> bool_arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  return typed_arg<bool>(args, command, key, "a boolean", [](const auto& v) { return v.is_boolean(); });
}

// Integers pass too and are converted to double, so those beyond 2^53 can lose precision.
Result<double> number_arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  return typed_arg<double>(args, command, key, "a number", [](const auto& v) { return v.is_number(); });
}

// Only an absent key fails here; null is passed on as a value.
Result<nlohmann::json> any_arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  return typed_arg<nlohmann::json>(args, command, key, "a value", [](const auto&) { return true; });
}

// The library's parser stores non-negative integers as unsigned, but JSON built from signed C++
// integers is stored signed, hence the second test. -1 fails it, and 3.0 fails both because it is
// a floating-point value.
Result<std::uint64_t> id_arg(const nlohmann::json& args, std::string_view command, std::string_view key) {
  return typed_arg<std::uint64_t>(args, command, key, "a non-negative integer", [](const auto& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.template get<std::int64_t>() >= 0);
  });
}

// This does not use typed_arg, where an absent key is an error. A value of another type still
// fails rather than passing as left out.
Result<std::optional<std::string>> optional_string_arg(const nlohmann::json& args, std::string_view command,
                                                       std::string_view key) {
  const nlohmann::json* value = find(args, key);
  if (value == nullptr || value->is_null()) return std::optional<std::string>();
  if (!value->is_string()) return Error{invalid_args_text(command, key, type_mismatch_detail(*value, "a string"))};
  return std::optional<std::string>(value->get<std::string>());
}

Result<Rgba> color_value(const nlohmann::json& value, std::string_view command) {
  using nlohmann::json;
  // The range is tested before rounding, so the cast cannot overflow: 254.6 becomes 255, while
  // 255.2 and -0.4 are refused.
  auto channel = [](const json& v) -> std::optional<std::uint8_t> {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (d < 0 || d > 255) return std::nullopt;
    return static_cast<std::uint8_t>(std::lround(d));
  };
  // Only alpha starts with a value. The other channels stay empty for a shape neither branch
  // takes, such as an array of two, and the test below then refuses it.
  std::optional<std::uint8_t> r, g, b, a = 255;
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    r = channel(value[0]), g = channel(value[1]), b = channel(value[2]);
    if (value.size() == 4) a = channel(value[3]);
  } else if (value.is_object()) {
    // A missing key yields null, which `channel` refuses. Alpha is looked up with contains first
    // because a missing alpha must keep 255, and operator[] on a const object needs the key to
    // exist.
    r = channel(value.value("r", json())), g = channel(value.value("g", json())), b = channel(value.value("b", json()));
    if (value.contains("a")) a = channel(value["a"]);
  }
  // Wrong shape, missing channel and out-of-range channel all end here, and the text names the
  // whole value's type: [300, 0, 0] is reported as a "sequence".
  if (!r || !g || !b || !a) {
    return Error{invalid_args_text(command, "color", type_mismatch_detail(value, "a colour [r, g, b, a] of 0-255"))};
  }
  return Rgba{*r, *g, *b, *a};
}

}  // namespace lumaroc::shell
