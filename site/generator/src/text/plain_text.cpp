// The plain text of HTML; see plain_text.h.
#include "text/plain_text.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "utf8/utf8_encode.h"
#include "text/words.h"

namespace lumaroc::site {

using text::append_utf8;

namespace {

// The value of a numeric reference's name ("#x4E09", "#19977"), or nothing
// when the name is not all digits after its "#" or "#x".
std::optional<unsigned long> numeric_reference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const auto digits = name.substr(hex ? 2 : 1);
  unsigned long value = 0;
  const auto* end = digits.data() + digits.size();
  const auto [stop, ec] = std::from_chars(digits.data(), end, value, hex ? 16 : 10);
  // from_chars stops at the first character that is no digit of the base, so "#12a" ends short of
  // end and is refused, as is "#x", which has no digits.
  if (digits.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void append_referenced(std::string& out, unsigned long cp) {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) out += kReplacementCharacter;
  else append_utf8(out, static_cast<char32_t>(cp));
}

std::string decode_entities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const auto semi = s.find(';', i);
    // The limit leaves a name of at most nine characters, enough for "#x10FFFF" and "#1114111".
    // Past it the "&" is taken as plain text and the scan resumes at the next character.
    if (semi == std::string_view::npos || semi - i > 10) {
      out += '&';
      continue;
    }
    const auto name = s.substr(i + 1, semi - i - 1);
    if (const auto value = numeric_reference(name)) {
      append_referenced(out, *value);
      i = semi;
      continue;
    }
    char32_t cp = 0;
    if (name == "amp") cp = '&';
    else if (name == "lt") cp = '<';
    else if (name == "gt") cp = '>';
    else if (name == "quot") cp = '"';
    else if (name == "apos") cp = '\'';
    else if (name == "nbsp") cp = 0xA0;
    // Zero marks a name that is not in the list. Its "&" is written here and the rest copied by
    // later turns, so "&copy;" comes out unchanged.
    if (cp == 0) {
      out += '&';
      continue;
    }
    append_utf8(out, cp);
    // The scan moves past the ";" and does not read its own output again: "&amp;lt;" becomes
    // "&lt;", not "<".
    i = semi;
  }
  return out;
}

std::string drop_tags(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      const auto end = html.find('>', i);
      if (end == std::string_view::npos) break;
      i = end;
    } else {
      text += html[i];
    }
  }
  return text;
}

namespace {

// Separators in the raw text: a line end (paragraphs, breaks) or a space
// (headings, table cells); each run of them becomes one line end if it
// holds one, else one space.
constexpr char kSpace = '\x01';
constexpr char kLine = '\x02';

// Expects the tag from its "<" on; "</h2>" gives "h2", and a tag with no letter or digit there,
// such as "<!-->", gives an empty name.
std::string tag_name(std::string_view tag) {
  std::size_t b = (tag.size() > 1 && tag[1] == '/') ? 2 : 1;
  std::size_t e = b;
  while (e < tag.size() && std::isalnum(static_cast<unsigned char>(tag[e]))) ++e;
  return std::string(tag.substr(b, e - b));
}

}  // namespace

// Moves the finished run into raw_. It has to run before a separator is added, or text and
// separators would change order. Decoding waits for the whole run, so a reference split between
// two pieces of input is joined first.
void PlainText::flush_run() {
  // White space between tags that holds a line end is source layout.
  const bool layout = run_.find('\n') != std::string::npos &&
                      run_.find_first_not_of(" \t\r\n") == std::string::npos;
  // A run of spaces without a line end is text: the space in "<b>a</b> <i>b</i>" stays.
  if (!layout) {
    // Leading and trailing white space that holds a line end is layout too.
    const auto first = run_.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && run_.substr(0, first).find('\n') != std::string::npos) run_.erase(0, first);
    const auto last = run_.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && run_.find('\n', last) != std::string::npos) run_.erase(last + 1);
    for (char& c : run_)
      if (c == '\n') c = ' ';
    // Decoding comes after the layout tests, so white space written as a reference, such as
    // "&#10;", is not mistaken for source layout.
    raw_ += decode_entities(run_);
  }
  run_.clear();
}

void PlainText::tag(std::string_view name, bool closing) {
  flush_run();
  // A "br" ends a line in either form, the blocks at their closing tag: "<p>a</p>" leaves "a" and
  // then kLine in raw_.
  if (name == "br" || (closing && (name == "p" || name == "li" || name == "div" || name == "tr"))) {
    raw_ += kLine;
  } else if (closing && (name == "td" || name == "th" || (name.size() == 2 && name[0] == 'h'))) {
    raw_ += kSpace;
  }
}

// in_tag_ and pending_ carry an unfinished tag over to the next call. "a<b" followed by "r>c"
// first leaves "a" in run_ and "<b" in pending_; the second call completes "<br>", and "c" starts
// a new run.
void PlainText::html(std::string_view markup) {
  for (std::size_t i = 0; i < markup.size();) {
    if (!in_tag_) {
      const auto open = markup.find('<', i);
      run_.append(markup.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
      if (open == std::string_view::npos) return;
      in_tag_ = true;
      pending_.clear();
      // Staying on the "<" makes it the first character of pending_, which tag_name and the test
      // for "/" rely on.
      i = open;
    }
    const auto end = markup.find('>', i);
    pending_.append(markup.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i + 1));
    if (end == std::string_view::npos) return;
    in_tag_ = false;
    tag(tag_name(pending_), pending_.size() > 1 && pending_[1] == '/');
    i = end + 1;
  }
}

// Resolves the separators into spaces and line ends. raw_ is not cleared, so an object serves for
// one text.
std::string PlainText::finish() {
  // A tag left open drops what follows its "<".
  flush_run();
  std::string out;
  out.reserve(raw_.size());
  for (std::size_t i = 0; i < raw_.size();) {
    if (raw_[i] != kSpace && raw_[i] != kLine) {
      // ASCII spaces that open a line are layout, not text.
      if (!(raw_[i] == ' ' && !out.empty() && out.back() == '\n')) out += raw_[i];
      ++i;
      continue;
    }
    // Neighbouring separators count as one and a line end wins: "</p></td>" leaves kLine and
    // kSpace, which become a single line end.
    bool line = false;
    while (i < raw_.size() && (raw_[i] == kSpace || raw_[i] == kLine)) line |= raw_[i++] == kLine;
    if (line) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += '\n';
    } else if (!out.empty() && out.back() != ' ' && out.back() != '\n') {
      out += ' ';
    }
  }
  // The last closed block leaves a line end, which trim removes.
  return trim(out);
}

std::string plain_text(std::string_view html) {
  PlainText p;
  p.html(html);
  return p.finish();
}

std::string reduce_math(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out += text[i];
      continue;
    }
    // The double sign has to be tested first; otherwise the opening "$$" of "$$x$$" would pass for
    // an empty "$" span.
    const bool display = i + 1 < text.size() && text[i + 1] == '$';
    const std::string_view delim = display ? "$$" : "$";
    const auto close = text.find(delim, i + delim.size());
    // With no closing delimiter the rest is kept as written, "$" included.
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    auto inner = text.substr(i + delim.size(), close - i - delim.size());
    // Four characters go in front and one behind: "\ce{H2O}" has eight, so three remain, "H2O".
    // Both tests together need at least five characters, so the length cannot wrap below zero.
    if (inner.starts_with("\\ce{") && inner.ends_with("}")) inner = inner.substr(4, inner.size() - 5);
    out += inner;
    i = close + delim.size() - 1;
  }
  return out;
}

}  // namespace lumaroc::site
