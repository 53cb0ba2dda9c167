// A small HTML and XML writer: text and attribute values are escaped by
// default; raw markup goes through raw(), a deliberate and visible call.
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

// The writer of both markups; Self (Html or Xml) says how a void element
// ends. Methods return Self so that calls chain.
template <class Self>
class MarkupWriter {
 public:
  Self& open(std::string_view tag, std::initializer_list<Attr> attrs = {});
  Self& close(std::string_view tag);
  // An element with escaped text content: <tag ...>text</tag>.
  Self& element(std::string_view tag, std::initializer_list<Attr> attrs, std::string_view text);
  // A void element: <meta ...> in HTML, <link .../> in XML.
  Self& empty(std::string_view tag, std::initializer_list<Attr> attrs);
  Self& text(std::string_view text);
  Self& raw(std::string_view markup);
  Self& nl() { out_ += '\n'; return self(); }
  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  void start_tag(std::string_view tag, std::initializer_list<Attr> attrs);
  std::string out_;
};

// Pages.
class Html : public MarkupWriter<Html> {
 public:
  static constexpr std::string_view kVoidEnd = ">";
};

// Feeds and sitemaps.
class Xml : public MarkupWriter<Xml> {
 public:
  static constexpr std::string_view kVoidEnd = "/>";
  // What opens every feed and sitemap.
  static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
};

extern template class MarkupWriter<Html>;
extern template class MarkupWriter<Xml>;

}  // namespace lumaroc::site
