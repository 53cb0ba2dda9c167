// The plain text of the site's HTML: text runs with their character
// references decoded, lines where blocks end, and inline math reduced to its
// content.
#pragma once

#include <string>
#include <string_view>

namespace lumaroc::site {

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

// What stands between the tags of an HTML fragment, references kept.
std::string drop_tags(std::string_view html);

// Replaces each inline-math span "$...$" by its content; a "\ce{X}" span
// becomes X.
std::string reduce_math(std::string_view text);

// Decodes character references (named basics and numeric).
std::string decode_entities(std::string_view s);

// What stands for a NUL character and for a reference to no character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends the character a numeric reference to `cp` stands for, as HTML
// reads it: U+FFFD for 0, a surrogate or a value past U+10FFFF.
void append_referenced(std::string& out, unsigned long cp);

}  // namespace lumaroc::site
