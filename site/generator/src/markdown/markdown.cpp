// Monograph bodies through md4c; see markdown.h.
#include "markdown/markdown.h"

#include <md4c.h>

#include <algorithm>
#include <cstdint>

#include "markdown/body_rules.h"
#include "markdown/html_text.h"
#include "text/html.h"
#include "text/plain_text.h"
#include "text/words.h"

namespace lumaroc::site {

namespace {

// Blocks are counted from 0: the pinyin line, the Latin line, then the
// origin paragraph that gives the summary.
constexpr int kOriginParagraph = 2;

// The one walk of a body over md4c's parser. It writes the HTML the way
// md4c's own renderer does (CommonMark, no extensions), with identifiers and
// anchor marks on the level-3 headings and the language's note for each
// table-in-print marker, and gathers on the way the headings' text, the
// plain text, the origin paragraph's text and the blocks with their lines.
// Text is kept escaped, as it stands in the HTML, and decoded at the end.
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
  static int enter_span(MD_SPANTYPE type, void* detail, void* self) {
    static_cast<BodyWalk*>(self)->span(type, detail, false);
    return 0;
  }
  static int leave_span(MD_SPANTYPE type, void* detail, void* self) {
    static_cast<BodyWalk*>(self)->span(type, detail, true);
    return 0;
  }
  static int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
    static_cast<BodyWalk*>(self)->text(type, std::string_view(text, size));
    return 0;
  }

  std::string html;
  std::vector<Heading> headings;
  PlainText plain;
  std::string origin;  // escaped, tags dropped
  std::vector<BodyBlock> blocks;

 private:
  // Where HTML goes: a level-3 heading's content waits for its identifier,
  // which its text gives.
  std::string& out() { return in_heading_ ? heading_html_ : html; }

  void block(MD_BLOCKTYPE type, void* detail, bool leaving) {
    if (!leaving) outline(type);
    // No tag stands for these (a rule is one opening tag).
    if (type == MD_BLOCK_DOC || type == MD_BLOCK_HTML || (type == MD_BLOCK_HR && leaving)) return;
    const auto name = block_tag(type, detail);
    // Every block tag ends a line but the openings of those that hold text
    // directly.
    const bool holds_text = type == MD_BLOCK_LI || type == MD_BLOCK_H || type == MD_BLOCK_CODE ||
                            type == MD_BLOCK_P || type == MD_BLOCK_TH || type == MD_BLOCK_TD;
    const bool h3 = type == MD_BLOCK_H && static_cast<MD_BLOCK_H_DETAIL*>(detail)->level == 3;
    if (h3) heading(leaving);
    else if (leaving) close_tag(type, name);
    else open_tag(type, detail, name, holds_text);
    if (type == MD_BLOCK_P) in_origin_ = !leaving && paragraphs_++ == kOriginParagraph;
    plain.tag(name, leaving);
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

  void open_tag(MD_BLOCKTYPE type, void* detail, const std::string& name, bool holds_text) {
    auto& o = out();
    if (type == MD_BLOCK_CODE) {
      const auto& info = static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang;
      o += "<pre><code";
      if (info.text) {
        o += " class=\"language-";
        append_attribute(o, info, AttrForm::text);
        o += '"';
      }
      o += '>';
      return;
    }
    o += '<';
    o += name;
    if (type == MD_BLOCK_OL) {
      if (const unsigned start = static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start; start != 1)
        o += " start=\"" + std::to_string(start) + "\"";
    }
    o += '>';
    if (!holds_text) o += '\n';
  }

  void close_tag(MD_BLOCKTYPE type, const std::string& name) {
    if (type == MD_BLOCK_CODE) out() += "</code></pre>\n";
    else out() += "</" + name + ">\n";
  }

  // A level-3 heading: its identifier comes from its text, so it is
  // written out when it ends.
  void heading(bool leaving) {
    in_heading_ = !leaving;
    if (!leaving) return;
    Heading h{decode_entities(heading_), {}};
    h.id = heading_id(h.text);
    Html tagged;
    tagged.open("h3", {{"id", h.id}}).raw(heading_html_);
    tagged.open("a", {flag("hidden"), {"class", "anchor"}, {"aria-hidden", "true"}, {"href", "#" + h.id}}).text("#");
    html += tagged.close("a").close("h3").nl().take();
    headings.push_back(std::move(h));
    heading_.clear();
    heading_html_.clear();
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

  // An image is one tag: what its description holds, spans included,
  // stands as text in its alt attribute and is no text of the page.
  // The parser may end an image it never began (a "![" inside a link's
  // address): that end stands for nothing.
  void span(MD_SPANTYPE type, void* detail, bool leaving) {
    plain.tag(type == MD_SPAN_IMG ? "img" : "span", leaving);
    if (type == MD_SPAN_IMG && leaving && image_depth_ == 0) return;
    const bool in_image = image_depth_ > 0;
    if (type == MD_SPAN_IMG) image_depth_ += leaving ? -1 : 1;
    if (leaving ? image_depth_ > 0 : in_image) return;
    auto& o = out();
    switch (type) {
      case MD_SPAN_EM: o += leaving ? "</em>" : "<em>"; break;
      case MD_SPAN_STRONG: o += leaving ? "</strong>" : "<strong>"; break;
      case MD_SPAN_CODE: o += leaving ? "</code>" : "<code>"; break;
      case MD_SPAN_A: {
        if (leaving) {
          o += "</a>";
          break;
        }
        const auto* a = static_cast<MD_SPAN_A_DETAIL*>(detail);
        o += "<a href=\"";
        append_attribute(o, a->href, AttrForm::url);
        if (a->title.text) {
          o += "\" title=\"";
          append_attribute(o, a->title, AttrForm::text);
        }
        o += "\">";
        break;
      }
      case MD_SPAN_IMG: {
        const auto* img = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
        if (!leaving) {
          o += "<img src=\"";
          append_attribute(o, img->src, AttrForm::url);
          o += "\" alt=\"";
          break;
        }
        if (img->title.text) {
          o += "\" title=\"";
          append_attribute(o, img->title, AttrForm::text);
        }
        o += "\">";
        break;
      }
      default:
        break;
    }
  }

  void text(MD_TEXTTYPE type, std::string_view text) {
    outline_text(type, text);
    const bool in_image = image_depth_ > 0;
    std::string escaped;
    switch (type) {
      case MD_TEXT_HTML:
        markup(text);
        if (in_image) return;
        if (text == kTableInPrint && !blocks.empty() && blocks.back().kind == BodyBlock::Kind::html) text = note_html_;
        plain.html(text);
        keep(drop_tags(text));
        return;
      case MD_TEXT_BR:
        if (in_image) {
          out() += ' ';
          return;
        }
        out() += "<br>\n";
        plain.tag("br", false);
        plain.text("\n");
        keep("\n");
        return;
      case MD_TEXT_SOFTBR:
        escaped = in_image ? " " : "\n";
        break;
      case MD_TEXT_NULLCHAR:
        escaped = kReplacementCharacter;
        break;
      case MD_TEXT_ENTITY:
        escaped = escape(decode_reference(text).value_or(std::string(text)));
        break;
      default:
        escaped = escape(text);
        break;
    }
    append_text(out(), escaped);
    if (in_image) return;
    plain.text(escaped);
    keep(escaped);
  }

  // Raw HTML as written, with the note in place of each table-in-print
  // marker.
  void markup(std::string_view raw) {
    auto& o = out();
    for (auto at = raw.find(kTableInPrint); at != std::string_view::npos; at = raw.find(kTableInPrint)) {
      o.append(raw.substr(0, at)).append(note_html_);
      raw.remove_prefix(at + kTableInPrint.size());
    }
    o.append(raw);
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
  std::string heading_;       // the level-3 heading's text, escaped
  std::string heading_html_;  // and its content's HTML
  bool in_heading_ = false;
  bool in_origin_ = false;
  int paragraphs_ = 0;
  int image_depth_ = 0;
};

}  // namespace

RenderedBody render_body(std::string_view markdown, const BodyNotes& notes) {
  // A byte-order mark opening the text is no part of it.
  if (markdown.starts_with("\xEF\xBB\xBF")) markdown.remove_prefix(3);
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
  body.html = std::move(walk.html);
  body.plain = walk.plain.finish();
  body.summary = trim(reduce_math(decode_entities(walk.origin)));
  body.headings = std::move(walk.headings);
  body.blocks = std::move(walk.blocks);
  return body;
}

}  // namespace lumaroc::site
