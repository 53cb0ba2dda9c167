// The HTML writer; see html.h.
#include "html.h"

namespace lumaroc::site {

// Meant for text and double-quoted attribute values: the single quote passes through unchanged.
// Input is taken as plain text, so escaping twice turns "&" into "&amp;amp;".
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

// Tag and attribute names are written as given and only the values are escaped, so names must
// already be valid.
void Html::start_tag(std::string_view tag, std::initializer_list<Attr> attrs) {
  out_ += '<';
  out_ += tag;
  for (const auto& a : attrs) {
    out_ += ' ';
    out_ += a.name;
    // A flag ends here, and its value is ignored.
    if (a.flag) continue;
    out_ += "=\"";
    out_ += escape(a.value);
    out_ += '"';
  }
  out_ += '>';
}

Html& Html::open(std::string_view tag, std::initializer_list<Attr> attrs) {
  start_tag(tag, attrs);
  return *this;
}

// Open tags are not tracked, so the caller must close them in the right order.
Html& Html::close(std::string_view tag) {
  out_ += "</";
  out_ += tag;
  out_ += '>';
  return *this;
}

Html& Html::element(std::string_view tag, std::initializer_list<Attr> attrs, std::string_view content) {
  start_tag(tag, attrs);
  out_ += escape(content);
  return close(tag);
}

Html& Html::empty(std::string_view tag, std::initializer_list<Attr> attrs) {
  start_tag(tag, attrs);
  return *this;
}

Html& Html::text(std::string_view content) {
  out_ += escape(content);
  return *this;
}

Html& Html::raw(std::string_view markup) {
  out_ += markup;
  return *this;
}

}  // namespace lumaroc::site
