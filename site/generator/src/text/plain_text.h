// Text rules of the site: link encoding, heading identifiers, plain text
// and word counts, and the small UTF-8 helpers they share.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::site {

// Percent-encodes every byte of a non-ASCII character (upper-case hex
// digits); ASCII stays as it is. Used for every link the site writes.
std::string encode_link(std::string_view path);

// Percent-encodes every non-ASCII byte with lower-case hex digits: the
// form of in-page links to heading and archive identifiers.
std::string encode_fragment(std::string_view id);

// A heading's identifier: its text without punctuation and symbols,
// letters, marks and digits unchanged, white space runs as "-".
std::string heading_id(std::string_view text);

// Words of a plain text: white-space separated pieces; an all-ASCII piece
// counts one, any other piece one per character.
std::size_t word_count(std::string_view text);

// Builds the plain text of HTML fed to it as tags and text: text runs are
// kept as written (references decoded), paragraphs, list items, table rows
// and line breaks end lines, headings and table cells run on after one
// space; white space that only lays out the source is dropped; trimmed.
class PlainText {
 public:
  // Markup, in as many pieces as it comes (a tag may span two).
  void html(std::string_view markup);
  // A tag by name, from a source that knows its structure.
  void tag(std::string_view name, bool closing);
  // Escaped text, as it would stand in HTML.
  void text(std::string_view escaped) { run_ += escaped; }
  std::string finish();

 private:
  void flush_run();
  std::string run_;      // the text since the last tag
  std::string pending_;  // a tag not closed yet
  bool in_tag_ = false;
  std::string raw_;      // text runs and separators
};

// The plain text of an HTML fragment (see PlainText).
std::string plain_text(std::string_view html);

// Text of an HTML fragment with tags dropped and references decoded.
std::string strip_tags(std::string_view html);

// The same without decoding: what stands between the tags.
std::string drop_tags(std::string_view html);

// Replaces each inline-math span "$...$" by its content; a "\ce{X}" span
// becomes X.
std::string reduce_math(std::string_view text);

// Decodes character references (named basics and numeric).
std::string decode_entities(std::string_view s);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

// Decodes the code point at s[i] (i below s.size()) by the reader's strict
// rules (text/utf8.h) and advances i past it; an ill-formed sequence gives
// U+FFFD and is passed over as its maximal subpart.
char32_t next_code_point(std::string_view s, std::size_t& i);

// Trims ASCII and ideographic white space at both ends.
std::string trim(std::string_view s);

}  // namespace lumaroc::site
