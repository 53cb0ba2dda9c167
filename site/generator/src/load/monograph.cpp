// Parsing and validating one monograph source: its TOML head, tags, pinyin
// line and slug, and the body the pages derive from it; see monograph.h.
#include "load/monograph.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "load/source_file.h"
#include "markdown/body_rules.h"
#include "markdown/markdown.h"
#include "text/words.h"

namespace lumaroc::site {

namespace {

// Turns the text of one source file into a Monograph, or into error messages and no result.
// parse_monograph splits the text into lines, has read_head parse the TOML head, and passes one
// Monograph through the readers and checks, which add errors and go on, so one run can report
// several faults. The index of the closing "+++" tells the pinyin check and the rendering where
// the body starts. The body is rendered only if everything before it passed. Indexes into the
// lines count from 0, while messages give file lines from 1.
bool is_stroke_tag(const std::string& tag, const std::vector<Section>& sections, const std::string& code) {
  for (const auto& s : sections) {
    const auto it = s.stroke_tag.find(code);
    if (it != s.stroke_tag.end() && it->second == tag) return true;
  }
  return false;
}

// The views point into the given text, which must stay alive and unchanged as long as they are
// used.
std::vector<std::string_view> split_lines(const std::string& text) {
  std::vector<std::string_view> lines;
  // The bound includes text.size(), so a final newline yields one last empty line: "a\n" gives "a"
  // and "". Empty text gives a single empty line, so the result is never empty.
  for (std::size_t pos = 0; pos <= text.size();) {
    auto nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    auto line = std::string_view(text).substr(pos, nl - pos);
    // Dropping the "\r" lets files with Windows line endings match "+++" and the bold markers
    // below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = nl + 1;
  }
  return lines;
}

constexpr int kHeadOffset = 1;  // head line 1 is file line 2

// The TOML head between the two "+++" lines at the top; `close` is the
// index of the closing line.
std::optional<toml::table> read_head(const std::string& file, const std::vector<std::string_view>& lines,
                                     std::size_t& close, std::vector<std::string>& errors) {
  // The line must match exactly; a space after the plus signs makes it no head.
  if (lines.empty() || lines[0] != "+++") {
    errors.push_back(where(file, 1) + "missing TOML head (a first line \"+++\")");
    return std::nullopt;
  }
  // The search starts after the opening line, so that line can't close itself. Two adjacent "+++"
  // lines give close = 1 and an empty head.
  close = 1;
  while (close < lines.size() && lines[close] != "+++") ++close;
  if (close >= lines.size()) {
    errors.push_back(where(file, 1) + "TOML head is not closed by a \"+++\" line");
    return std::nullopt;
  }
  std::string head;
  for (std::size_t i = 1; i < close; ++i) head.append(lines[i]).append("\n");
  try {
    return toml::parse(head, file);
  } catch (const toml::parse_error& e) {
    errors.push_back(where(file, static_cast<int>(e.source().begin.line) + kHeadOffset) +
                     std::string(e.description()));
    return std::nullopt;
  }
}

void read_date(Monograph& m, const toml::table& t, std::vector<std::string>& errors) {
  const auto& file = m.file;
  // A date-time without an offset is turned down as well, because the offset is dereferenced when
  // the Date is filled.
  if (const auto* d = t.get("date"); !d) {
    errors.push_back(where(file, 1) + "missing field 'date'");
  } else if (const auto* dt = d->as_date_time(); !dt || !dt->get().offset) {
    errors.push_back(where(file, line_of(d, 1, kHeadOffset)) + "field 'date' must be an offset date-time");
  } else {
    const auto& v = dt->get();
    // The offset is kept in minutes, so +08:00 becomes 480. Fractions of a second are dropped.
    m.date = Date{v.date.year, v.date.month, v.date.day, v.time.hour, v.time.minute, v.time.second,
                  v.offset->minutes};
  }
}

void read_order(Monograph& m, const toml::table& t, std::vector<std::string>& errors) {
  const auto& file = m.file;
  // The value is tested as TOML's 64-bit integer before it is narrowed: with a 32-bit int,
  // 2147483647 passes and 2147483648 is reported.
  if (const auto* o = t.get("order"); !o) {
    errors.push_back(where(file, 1) + "missing field 'order'");
  } else if (!o->is_integer() || o->as_integer()->get() < 1) {
    errors.push_back(where(file, line_of(o, 1, kHeadOffset)) + "field 'order' must be a positive integer");
  } else if (o->as_integer()->get() > std::numeric_limits<int>::max()) {
    errors.push_back(where(file, line_of(o, 1, kHeadOffset)) + "field 'order' must be at most " +
                     std::to_string(std::numeric_limits<int>::max()));
  } else {
    m.order = static_cast<int>(o->as_integer()->get());
  }
}

void read_fields(Monograph& m, const toml::table& t, std::vector<std::string>& errors) {
  const auto& file = m.file;
  m.title = need_string(t, "title", file, 1, kHeadOffset, errors);
  m.slug = need_string(t, "slug", file, 1, kHeadOffset, errors);
  // Both lines are stored because duplicates show up only when load_language_tree compares files,
  // and the TOML table is gone by then.
  m.slug_line = line_of(t.get("slug"), 1, kHeadOffset);
  m.order_line = line_of(t.get("order"), 1, kHeadOffset);
  m.description = need_string(t, "description", file, 1, kHeadOffset, errors);
  m.stroke_group = need_string(t, "stroke_group", file, 1, kHeadOffset, errors);
  m.category = need_string(t, "category", file, 1, kHeadOffset, errors);
  m.series = need_string(t, "series", file, 1, kHeadOffset, errors);
  read_date(m, t, errors);
  read_order(m, t, errors);
}

// The stroke group is one of the stroke sections, which also places the
// monograph in the tree; returns that section.
const Section* place_in_group(Monograph& m, const toml::table& t, const std::vector<Section>& sections,
                              std::vector<std::string>& errors) {
  // Points into sections, so it holds only while that vector is unchanged; it stays null if no
  // group matches.
  const Section* group = nullptr;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // Sections without a group are skipped, or a monograph whose stroke_group is empty would match
    // the root or another plain section.
    if (!sections[i].stroke_group.empty() && sections[i].stroke_group == m.stroke_group) {
      group = &sections[i];
      m.section = static_cast<int>(i);
    }
  }
  // Speaks up only for a string that names no group; a missing field is left to need_string in
  // read_fields.
  if (const auto* g = t.get("stroke_group"); g && g->is_string() && !group) {
    errors.push_back(where(m.file, line_of(g, 1, kHeadOffset)) + "unknown stroke group '" + m.stroke_group + "'");
  }
  return group;
}

// Stroke tag first, then the origin tag, then at most one kind tag.
void read_tags(Monograph& m, const toml::table& t, const Section* group, const Language& lang,
               const std::vector<Section>& sections, std::vector<std::string>& errors) {
  const auto* tags_node = t.get("tags");
  if (!tags_node) {
    errors.push_back(where(m.file, 1) + "missing field 'tags'");
    return;
  }
  m.tags = string_array(tags_node);
  const auto is_kind = [&](const std::string& tag) {
    return std::find(lang.kind_tags.begin(), lang.kind_tags.end(), tag) != lang.kind_tags.end();
  };
  // Each step runs only if the ones before it passed, so the indexes below are in range: two tags
  // at least, and tags[2] only when there are three.
  bool ok = m.tags.size() >= 2 && m.tags.size() <= 3;
  // With an unknown group there is no tag to compare, and that fault has its own message, so the
  // first tag goes unchecked.
  if (ok && group) ok = m.tags[0] == group->stroke_tag.at(lang.code);
  // The origin tag has no list of its own; it is accepted when it is neither a stroke tag of any
  // section nor a kind tag. This catches swapped tags.
  if (ok) ok = !is_stroke_tag(m.tags[1], sections, lang.code) && !is_kind(m.tags[1]);
  if (ok && m.tags.size() == 3) ok = is_kind(m.tags[2]);
  if (ok) return;
  // Lists the allowed kind tags in the message, separated by commas.
  std::string kinds;
  for (const auto& k : lang.kind_tags) kinds += (kinds.empty() ? "" : ", ") + k;
  errors.push_back(where(m.file, line_of(tags_node, 1, kHeadOffset)) +
                   "unknown tag order: expected the stroke tag of the group, the origin tag and at most one "
                   "kind tag (" + kinds + ")");
}

void check_language_terms(const Monograph& m, const toml::table& t, const Language& lang,
                          std::vector<std::string>& errors) {
  // Empty values are passed over here and below, so a missing field is not reported a second time
  // as a wrong one.
  if (!m.category.empty() && m.category != lang.category)
    errors.push_back(where(m.file, line_of(t.get("category"), 1, kHeadOffset)) + "category must be '" +
                     lang.category + "'");
  if (!m.series.empty() && m.series != lang.series)
    errors.push_back(where(m.file, line_of(t.get("series"), 1, kHeadOffset)) + "series must be '" + lang.series +
                     "'");
}

// The pinyin line is the body's first block: one bold run; the slug
// follows it.
void check_pinyin(const Monograph& m, const toml::table& t, const std::vector<std::string_view>& lines,
                  std::size_t close, const Settings& settings, std::vector<std::string>& errors) {
  // Blank lines between the head and the pinyin line are allowed. If the body has nothing else, pl
  // ends at lines.size() and the line counts as missing.
  std::size_t pl = close + 1;
  while (pl < lines.size() && trim(lines[pl]).empty()) ++pl;
  const int pinyin_line = static_cast<int>(pl) + 1;
  std::string pinyin;
  if (pl < lines.size()) {
    const auto l = lines[pl];
    // More than four characters means there is something between the markers, so "****" is
    // refused. "**yī**" gives "yī". The line itself is not trimmed, so a trailing space makes it
    // fail.
    if (l.size() > 4 && l.starts_with("**") && l.ends_with("**")) pinyin = std::string(l.substr(2, l.size() - 4));
  }
  if (pinyin.empty()) {
    errors.push_back(where(m.file, pinyin_line) + "missing pinyin line (a paragraph holding one bold run)");
    return;
  }
  // Finds plain "a" only. In UTF-8 the bytes of a letter such as "ā" are all above the ASCII range
  // and can't match, but an "a" followed by a combining accent does.
  if (pinyin.find_first_of("aA") != std::string::npos)
    errors.push_back(where(m.file, pinyin_line) + "pinyin line '" + pinyin +
                     "' has an ASCII \"a\"; write it as ɑ (U+0251)");
  std::string expected = settings.slug_prefix;
  // Works byte by byte: every space becomes one hyphen and capitals are lowered, so prefix "p-"
  // and "Yī Er" expect "p-yī-er". The cast to unsigned char is needed because tolower is undefined
  // for the negative values that bytes of accented letters can have.
  for (char c : pinyin) expected += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!m.slug.empty() && m.slug != expected)
    errors.push_back(where(m.file, line_of(t.get("slug"), 1, kHeadOffset)) + "slug '" + m.slug +
                     "' does not follow the pinyin line '" + pinyin + "' (expected '" + expected + "')");
}

// The body below the head and what the pages derive from it; a body that
// breaks the rules of body_rules.h is reported at its lines.
void render_monograph_body(Monograph& m, const std::vector<std::string_view>& lines, std::size_t close,
                           const Language& lang, std::vector<std::string>& errors) {
  std::string body;
  // Joins the lines again with "\n" alone, so the stored Markdown has no "\r" before its line
  // ends.
  for (std::size_t i = close + 1; i < lines.size(); ++i) body.append(lines[i]).append("\n");
  m.markdown = body;
  auto r = render_body(body, BodyNotes{lang.label("table_in_print")});
  // Body line 1 is the line after the head's closing "+++".
  const int body_offset = static_cast<int>(close) + 1;
  for (const auto& p : check_body_blocks(r.blocks))
    errors.push_back(where(m.file, p.line > 0 ? p.line + body_offset : body_offset + 1) + p.message);
  m.body_html = std::move(r.html);
  m.headings = std::move(r.headings);
  m.plain = std::move(r.plain);
  m.summary = std::move(r.summary);
  // Counts from m.plain, since r.plain has just been moved from; the two lines can't be swapped.
  m.words = word_count(m.plain);
  // One "$" anywhere in the body is enough to set this.
  m.has_math = body.find('$') != std::string::npos;
}

}  // namespace

std::optional<Monograph> parse_monograph(const std::string& file, const std::string& text, const Settings& settings,
                                         const Language& lang, const std::vector<Section>& sections,
                                         std::vector<std::string>& errors) {
  // The list may already hold errors from other files, so success is judged by whether it grew,
  // not by whether it is empty.
  const auto before = errors.size();
  const auto lines = split_lines(text);
  std::size_t close = 0;
  const auto head = read_head(file, lines, close, errors);
  // Without a head there are no fields to check and no known start of the body.
  if (!head) return std::nullopt;
  Monograph m;
  m.file = file;
  read_fields(m, *head, errors);
  const Section* group = place_in_group(m, *head, sections, errors);
  read_tags(m, *head, group, lang, sections, errors);
  check_language_terms(m, *head, lang, errors);
  check_pinyin(m, *head, lines, close, settings, errors);
  // Stops before the costlier rendering; body faults therefore show only once the head, tags and
  // pinyin line are right.
  if (errors.size() != before) return std::nullopt;
  render_monograph_body(m, lines, close, lang, errors);
  if (errors.size() != before) return std::nullopt;
  return m;
}

}  // namespace lumaroc::site
