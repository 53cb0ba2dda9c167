// A small HTML writer: text and attribute values are escaped by default;
// raw markup goes through raw(), a deliberate and visible call.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace lumaroc::site {

// One attribute; a flag attribute (hidden, defer) is written by name alone.
struct Attr {
  std::string_view name;
  std::string_view value;
  bool flag = false;
};
inline Attr flag(std::string_view name) { return {name, {}, true}; }

std::string escape(std::string_view text);

// JSON (keys in insertion order) on one line with "<", ">" and "&" as \u escapes, so that it can stand
// inside a script element or markup without ending or starting a tag.
std::string markup_safe_json(const nlohmann::ordered_json& value);

class Html {
 public:
  Html& open(std::string_view tag, std::initializer_list<Attr> attrs = {});
  Html& close(std::string_view tag);
  // An element with escaped text content: <tag ...>text</tag>.
  Html& element(std::string_view tag, std::initializer_list<Attr> attrs, std::string_view text);
  // A void element: <meta ...>.
  Html& empty(std::string_view tag, std::initializer_list<Attr> attrs);
  Html& text(std::string_view text);
  Html& raw(std::string_view markup);
  Html& nl() { out_ += '\n'; return *this; }
  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void start_tag(std::string_view tag, std::initializer_list<Attr> attrs);
  std::string out_;
};

}  // namespace lumaroc::site
