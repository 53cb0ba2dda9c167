// Monograph bodies through md4c; see markdown.h.
#include "markdown/markdown.h"

#include <md4c-html.h>
#include <md4c.h>

#include <algorithm>
#include <cstdint>

#include "markdown/body_rules.h"
#include "text/html.h"
#include "text/plain_text.h"
#include "text/words.h"

namespace lumaroc::site {

namespace {

// Blocks are counted from 0: the pinyin line, the Latin line, then the
// origin paragraph that gives the summary.
constexpr int kOriginParagraph = 2;

void append(const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); }

std::string to_html(std::string_view markdown) {
  std::string html;
  md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), append, &html, MD_DIALECT_COMMONMARK,
          MD_HTML_FLAG_SKIP_UTF8_BOM);
  return html;
}

// A character reference as the HTML renderer writes it: decoded where
// md4c knows the name, escaped.
std::string rendered_entity(std::string_view entity) {
  const auto html = to_html(std::string(entity) + "\n");
  const auto open = html.find("<p>");
  const auto close = html.rfind("</p>");
  if (open == std::string::npos || close == std::string::npos || close < open) return escape(entity);
  return html.substr(open + 3, close - open - 3);
}

// What md4c's parser reports of a body, gathered in one walk: the level-3
// headings' text, the plain text, the origin paragraph's text and the blocks
// with their lines. Text is kept escaped, as it stands in the rendered HTML,
// and decoded at the end. A table-in-print marker counts as the note's HTML.
class BodyWalk {
 public:
  BodyWalk(std::string_view markdown, std::string_view note_html) : doc_(markdown), note_html_(note_html) {
    for (std::size_t i = 0; i < markdown.size(); ++i)
      if (markdown[i] == '\n') line_ends_.push_back(i);
  }

  static int enter_block(MD_BLOCKTYPE type, void* detail, void* self) {
    static_cast<BodyWalk*>(self)->block(type, detail, false);
    return 0;
  }
  static int leave_block(MD_BLOCKTYPE type, void* detail, void* self) {
    static_cast<BodyWalk*>(self)->block(type, detail, true);
    return 0;
  }
  static int enter_span(MD_SPANTYPE type, void*, void* self) {
    static_cast<BodyWalk*>(self)->span(type, false);
    return 0;
  }
  static int leave_span(MD_SPANTYPE type, void*, void* self) {
    static_cast<BodyWalk*>(self)->span(type, true);
    return 0;
  }
  static int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
    static_cast<BodyWalk*>(self)->text(type, std::string_view(text, size));
    return 0;
  }

  std::vector<Heading> headings;
  PlainText plain;
  std::string origin;  // escaped, tags dropped
  std::vector<BodyBlock> blocks;

 private:
  void block(MD_BLOCKTYPE type, void* detail, bool leaving) {
    if (!leaving) outline(type);
    // No tag of the renderer's stands for these (a rule is one opening tag).
    if (type == MD_BLOCK_DOC || type == MD_BLOCK_HTML || (type == MD_BLOCK_HR && leaving)) return;
    switch (type) {
      case MD_BLOCK_H:
        if (static_cast<MD_BLOCK_H_DETAIL*>(detail)->level == 3) heading(leaving);
        break;
      case MD_BLOCK_P:
        if (!leaving) in_origin_ = paragraphs_++ == kOriginParagraph;
        else in_origin_ = false;
        break;
      default:
        break;
    }
    const auto name = block_tag(type, detail);
    plain.tag(name, leaving);
    // The renderer ends a line after every block tag but the openings of
    // those that hold text directly.
    const bool holds_text = type == MD_BLOCK_LI || type == MD_BLOCK_H || type == MD_BLOCK_CODE ||
                            type == MD_BLOCK_P || type == MD_BLOCK_TH || type == MD_BLOCK_TD;
    if (leaving || !holds_text) plain.text("\n");
  }

  static std::string block_tag(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_QUOTE: return "blockquote";
      case MD_BLOCK_UL: return "ul";
      case MD_BLOCK_OL: return "ol";
      case MD_BLOCK_LI: return "li";
      case MD_BLOCK_HR: return "hr";
      case MD_BLOCK_H: return "h" + std::to_string(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
      case MD_BLOCK_CODE: return "code";
      case MD_BLOCK_P: return "p";
      case MD_BLOCK_TABLE: return "table";
      case MD_BLOCK_THEAD: return "thead";
      case MD_BLOCK_TBODY: return "tbody";
      case MD_BLOCK_TR: return "tr";
      case MD_BLOCK_TH: return "th";
      case MD_BLOCK_TD: return "td";
      default: return {};
    }
  }

  void heading(bool leaving) {
    in_heading_ = !leaving;
    if (!leaving) return;
    Heading h{decode_entities(heading_), {}};
    h.id = heading_id(h.text);
    headings.push_back(std::move(h));
    heading_.clear();
  }

  // A new entry of `blocks` for every block but the document and the parts
  // of a table.
  void outline(MD_BLOCKTYPE type) {
    if (type == MD_BLOCK_DOC || type == MD_BLOCK_THEAD || type == MD_BLOCK_TBODY || type == MD_BLOCK_TR ||
        type == MD_BLOCK_TH || type == MD_BLOCK_TD)
      return;
    BodyBlock b;
    if (type == MD_BLOCK_P) b.kind = BodyBlock::Kind::paragraph;
    if (type == MD_BLOCK_HTML) b.kind = BodyBlock::Kind::html;
    blocks.push_back(std::move(b));
    line_pending_ = true;
  }

  // The Markdown line of a text the parser hands over, when it points into
  // the source (entities and replaced characters may not).
  int line_at(const MD_CHAR* text) const {
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    const auto begin = reinterpret_cast<std::uintptr_t>(doc_.data());
    if (at < begin || at > begin + doc_.size()) return 0;
    const auto offset = static_cast<std::size_t>(at - begin);
    return static_cast<int>(std::lower_bound(line_ends_.begin(), line_ends_.end(), offset) - line_ends_.begin()) + 1;
  }

  // The text of the block being read: its line from its first text, its
  // markup or paragraph text, and raw HTML met inside it.
  void outline_text(MD_TEXTTYPE type, std::string_view text) {
    if (blocks.empty()) return;
    auto& b = blocks.back();
    if (line_pending_) {
      if (const int line = line_at(text.data())) {
        b.line = line;
        line_pending_ = false;
      }
    }
    if (b.kind == BodyBlock::Kind::html) b.text += text;
    else if (type == MD_TEXT_HTML) b.inline_html.emplace_back(text);
    else if (b.kind == BodyBlock::Kind::paragraph) b.text += text;
  }

  void span(MD_SPANTYPE type, bool leaving) {
    // An image is one tag in HTML: its description stands in an attribute.
    if (type == MD_SPAN_IMG) image_depth_ += leaving ? -1 : 1;
    plain.tag(type == MD_SPAN_IMG ? "img" : "span", leaving);
  }

  void text(MD_TEXTTYPE type, std::string_view text) {
    outline_text(type, text);
    if (image_depth_ > 0) return;
    std::string escaped;
    switch (type) {
      case MD_TEXT_HTML:
        if (text == kTableInPrint && !blocks.empty() && blocks.back().kind == BodyBlock::Kind::html) text = note_html_;
        plain.html(text);
        keep(drop_tags(text));
        return;
      case MD_TEXT_BR:
        plain.tag("br", false);
        plain.text("\n");
        keep("\n");
        return;
      case MD_TEXT_SOFTBR:
        escaped = "\n";
        break;
      case MD_TEXT_NULLCHAR:
        escaped = "\xEF\xBF\xBD";
        break;
      case MD_TEXT_ENTITY:
        escaped = rendered_entity(text);
        break;
      default:
        escaped = escape(text);
        break;
    }
    plain.text(escaped);
    keep(escaped);
  }

  // Text of the heading or the origin paragraph being read.
  void keep(std::string_view escaped) {
    if (in_heading_) heading_ += escaped;
    if (in_origin_) origin += escaped;
  }

  std::string_view doc_;
  std::string_view note_html_;
  std::vector<std::size_t> line_ends_;  // offsets of the source's line feeds
  bool line_pending_ = false;           // the last block's line is not known yet
  std::string heading_;
  bool in_heading_ = false;
  bool in_origin_ = false;
  int paragraphs_ = 0;
  int image_depth_ = 0;
};

}  // namespace

std::string add_heading_anchors(std::string_view html, const std::vector<Heading>& headings) {
  std::string out;
  out.reserve(html.size() + 256);
  std::size_t pos = 0;
  for (const auto& h : headings) {
    const auto open = html.find("<h3>", pos);
    if (open == std::string_view::npos) break;
    const auto close = html.find("</h3>", open);
    if (close == std::string_view::npos) break;
    Html tagged;
    tagged.raw(html.substr(pos, open - pos)).open("h3", {{"id", h.id}}).raw(html.substr(open + 4, close - open - 4));
    tagged.open("a", {flag("hidden"), {"class", "anchor"}, {"aria-hidden", "true"}, {"href", "#" + h.id}}).text("#");
    out += tagged.close("a").close("h3").take();
    pos = close + 5;
  }
  out.append(html.substr(pos));
  return out;
}

// The rendered HTML with each table-in-print marker replaced by the note.
std::string with_notes(std::string html, std::string_view note_html) {
  for (auto at = html.find(kTableInPrint); at != std::string::npos; at = html.find(kTableInPrint, at + note_html.size()))
    html.replace(at, kTableInPrint.size(), note_html);
  return html;
}

RenderedBody render_body(std::string_view markdown, const BodyNotes& notes) {
  const auto note_html = table_in_print_html(notes.table_in_print);
  BodyWalk walk(markdown, note_html);
  const MD_PARSER parser{0,
                         MD_DIALECT_COMMONMARK,
                         BodyWalk::enter_block,
                         BodyWalk::leave_block,
                         BodyWalk::enter_span,
                         BodyWalk::leave_span,
                         BodyWalk::text,
                         nullptr,
                         nullptr};
  md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &walk);
  RenderedBody body;
  body.plain = walk.plain.finish();
  body.summary = trim(reduce_math(decode_entities(walk.origin)));
  body.headings = std::move(walk.headings);
  body.blocks = std::move(walk.blocks);
  body.html = add_heading_anchors(with_notes(to_html(markdown), note_html), body.headings);
  return body;
}

}  // namespace lumaroc::site
