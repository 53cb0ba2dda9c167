// The markup writer; see html.h.
#include "text/html.h"

#include <nlohmann/json.hpp>

namespace lumaroc::site {

std::string markup_safe_json(const nlohmann::ordered_json& value) {
  std::string s = value.dump();
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<') out += "\\u003c";
    else if (c == '>') out += "\\u003e";
    else if (c == '&') out += "\\u0026";
    else out += c;
  }
  return out;
}

// Each input character is replaced once, so the "&" of a new entity is not escaped again; text
// that already holds "&amp;" becomes "&amp;amp;". Apostrophes stay, which suits the double quotes
// start_tag writes.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Leaves the tag unfinished: open() adds ">" and empty() adds the ending of its markup.
template <class Self>
void MarkupWriter<Self>::start_tag(std::string_view tag, std::initializer_list<Attr> attrs) {
  out_ += '<';
  out_ += tag;
  for (const auto& a : attrs) {
    out_ += ' ';
    out_ += a.name;
    if (a.flag) continue;
    out_ += "=\"";
    out_ += escape(a.value);
    out_ += '"';
  }
}

template <class Self>
Self& MarkupWriter<Self>::open(std::string_view tag, std::initializer_list<Attr> attrs) {
  start_tag(tag, attrs);
  out_ += '>';
  return self();
}

// Open tags are not tracked, so callers must close them in the right order themselves.
template <class Self>
Self& MarkupWriter<Self>::close(std::string_view tag) {
  out_ += "</";
  out_ += tag;
  out_ += '>';
  return self();
}

template <class Self>
Self& MarkupWriter<Self>::element(std::string_view tag, std::initializer_list<Attr> attrs, std::string_view content) {
  open(tag, attrs);
  out_ += escape(content);
  return close(tag);
}

template <class Self>
Self& MarkupWriter<Self>::empty(std::string_view tag, std::initializer_list<Attr> attrs) {
  start_tag(tag, attrs);
  out_ += Self::kVoidEnd;
  return self();
}

template <class Self>
Self& MarkupWriter<Self>::text(std::string_view content) {
  out_ += escape(content);
  return self();
}

template <class Self>
Self& MarkupWriter<Self>::raw(std::string_view markup) {
  out_ += markup;
  return self();
}

// The method bodies are in this file and the header declares these two instances extern, so a
// third markup type would need its own line here.
template class MarkupWriter<Html>;
template class MarkupWriter<Xml>;

}  // namespace lumaroc::site
