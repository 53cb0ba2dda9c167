// Loading and validating the site sources; see load.h.
#include "load.h"

#include <algorithm>
#include <limits>
#include <set>

#include "collate.h"
#include "markdown.h"
#include "provenance.h"
#include "source_file.h"
#include "text.h"

namespace fs = std::filesystem;

namespace lumaroc::site {

// Returns a reference into labels, or to one shared empty string for an unknown key, so callers
// may hold the result while the Language lives unchanged.
const std::string& Language::label(const std::string& key) const {
  static const std::string none;
  const auto it = labels.find(key);
  return it == labels.end() ? none : it->second;
}

const LanguageSite* Site::language(const std::string& code) const {
  for (const auto& l : languages)
    if (l.lang.code == code) return &l;
  return nullptr;
}

namespace {

// Reads a required string; reports a missing or mistyped field.
std::string need_string(const toml::table& t, std::string_view key, const std::string& file, int table_line,
                        int line_offset, std::vector<std::string>& errors) {
  // A bad field is reported and read as an empty string, so the caller can go on and collect
  // further errors in the same run. table_line stands in when there is no node to take a line
  // from.
  const auto* n = t.get(key);
  if (!n) {
    errors.push_back(where(file, table_line) + "missing field '" + std::string(key) + "'");
    return {};
  }
  if (!n->is_string()) {
    errors.push_back(where(file, line_of(n, table_line, line_offset)) + "field '" + std::string(key) +
                     "' must be a string");
    return {};
  }
  return n->as_string()->get();
}

// Lenient reader: a null node or one that is not an array gives an empty list, and elements that
// are not strings are dropped. Callers that need a certain length check it themselves.
std::vector<std::string> string_array(const toml::node* n) {
  std::vector<std::string> out;
  if (const auto* a = n ? n->as_array() : nullptr)
    for (const auto& e : *a)
      if (const auto* s = e.as_string()) out.push_back(s->get());
  return out;
}

Settings load_settings(const fs::path& file, std::vector<std::string>& errors) {
  Settings s;
  const auto t = parse_toml(file, errors);
  if (!t) return s;
  const auto f = file.string();
  s.title = need_string(*t, "title", f, 1, 0, errors);
  s.theme_color = need_string(*t, "theme_color", f, 1, 0, errors);
  s.author = (*t)["author"].value_or(std::string{});
  s.publisher_logo = need_string(*t, "publisher_logo", f, 1, 0, errors);
  s.generator = need_string(*t, "generator", f, 1, 0, errors);
  s.generator_version = need_string(*t, "generator_version", f, 1, 0, errors);
  s.rights = need_string(*t, "rights", f, 1, 0, errors);
  s.slug_prefix = need_string(*t, "slug_prefix", f, 1, 0, errors);
  // An absent page_size counts as 5; a given 0 or negative number fails the check below.
  s.page_size = static_cast<int>((*t)["page_size"].value_or(5));
  if (s.page_size < 1) errors.push_back(where(f, line_of(t->get("page_size"), 1)) + "page_size must be positive");
  s.languages = string_array(t->get("languages"));
  if (s.languages.empty()) errors.push_back(where(f, 1) + "missing field 'languages'");
  return s;
}

Language load_language(const fs::path& file, std::vector<std::string>& errors) {
  Language l;
  const auto t = parse_toml(file, errors);
  if (!t) return l;
  const auto f = file.string();
  l.code = need_string(*t, "code", f, 1, 0, errors);
  l.og_locale = need_string(*t, "og_locale", f, 1, 0, errors);
  l.collation = need_string(*t, "collation", f, 1, 0, errors);
  l.switch_name = need_string(*t, "switch_name", f, 1, 0, errors);
  l.description = need_string(*t, "description", f, 1, 0, errors);
  l.category = need_string(*t, "category", f, 1, 0, errors);
  l.series = need_string(*t, "series", f, 1, 0, errors);
  l.kind_tags = string_array(t->get("kind_tags"));
  if (const auto* labels = t->get_as<toml::table>("labels")) {
    for (const auto& [k, v] : *labels)
      if (const auto* s = v.as_string()) l.labels[std::string(k.str())] = s->get();
    l.months = string_array(labels->get("months"));
  }
  // label() answers an unknown key with an empty string, so a label missing from the file has to
  // be caught here.
  for (const char* key : {"home", "archives", "series", "categories", "tags", "search_menu", "search_title",
                          "instructions", "breadcrumb_home", "language", "toc", "pagination"})
    if (!l.labels.count(key)) errors.push_back(where(f, 1) + "missing label '" + key + "'");
  if (l.months.size() != 12) errors.push_back(where(f, 1) + "labels.months must name twelve months");
  if (const auto* ins = t->get_as<toml::table>("instructions_page")) {
    l.instructions_heading = (*ins)["heading"].value_or(std::string{});
    l.instructions_lines = string_array(ins->get("lines"));
  }
  if (l.instructions_heading.empty()) errors.push_back(where(f, 1) + "missing field 'instructions_page.heading'");
  if (const auto* m = t->get_as<toml::table>("motto")) l.motto_columns = string_array(m->get("columns"));
  bool motto_ok = l.motto_columns.size() == 6;
  for (const auto& c : l.motto_columns) {
    std::size_t n = 0;
    // Counts code points, not bytes: four characters of three UTF-8 bytes each count as 4, not 12.
    // next_code_point moves i on, which is why the loop has no step of its own.
    for (std::size_t i = 0; i < c.size();) {
      next_code_point(c, i);
      ++n;
    }
    motto_ok = motto_ok && n == 4;
  }
  if (!motto_ok) errors.push_back(where(f, line_of(t->get("motto"), 1)) + "motto.columns must be six phrases of four characters");
  return l;
}

// Reads the sections in file order and links them into a tree by index, which, unlike a pointer,
// stays valid when the vector grows. Monograph's section field is such an index too, so the order
// must not change after loading.
std::vector<Section> load_sections(const fs::path& file, const std::vector<std::string>& langs,
                                   std::vector<std::string>& errors) {
  std::vector<Section> out;
  const auto t = parse_toml(file, errors);
  if (!t) return out;
  const auto f = file.string();
  const auto* arr = t->get_as<toml::array>("section");
  if (!arr) {
    errors.push_back(where(f, 1) + "missing [[section]] entries");
    return out;
  }
  for (const auto& node : *arr) {
    const auto* st = node.as_table();
    if (!st) continue;
    const int line = line_of(st, 1);
    Section s;
    s.path = need_string(*st, "path", f, line, 0, errors);
    for (const auto& code : langs) s.title[code] = need_string(*st, code, f, line, 0, errors);
    s.stroke_group = (*st)["stroke_group"].value_or(std::string{});
    // A section with a stroke group can hold monographs, so it needs a tag in every configured
    // language; read_tags compares a monograph's first tag with it.
    if (!s.stroke_group.empty()) {
      for (const auto& code : langs) {
        const auto tag = (*st)["stroke_tag"][code].value_or(std::string{});
        if (tag.empty()) errors.push_back(where(f, line) + "stroke group without stroke_tag." + code);
        s.stroke_tag[code] = tag;
      }
    }
    for (const auto& other : out)
      if (other.path == s.path) errors.push_back(where(f, line) + "duplicate section path '" + s.path + "'");
    out.push_back(std::move(s));
  }
  if (out.empty() || !out[0].path.empty()) {
    errors.push_back(where(f, 1) + "the first section must be the root (path \"\")");
    return out;
  }
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The parent path is everything before the last slash: "a/b" looks for "a", and "a" looks for
    // "", the root at index 0. Searching only earlier entries means a parent must be listed before
    // its children and rules out cycles.
    const auto slash = out[i].path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : out[i].path.substr(0, slash);
    for (std::size_t j = 0; j < i; ++j) {
      if (out[j].path == parent) {
        out[i].parent = static_cast<int>(j);
        out[j].children.push_back(static_cast<int>(i));
        break;
      }
    }
    if (out[i].parent < 0) errors.push_back(f + ": section '" + out[i].path + "' has no parent listed before it");
  }
  return out;
}

// Looks through every section, not just the monograph's own, so the stroke tag of another group is
// recognised too.
bool is_stroke_tag(const std::string& tag, const std::vector<Section>& sections, const std::string& code) {
  for (const auto& s : sections) {
    const auto it = s.stroke_tag.find(code);
    if (it != s.stroke_tag.end() && it->second == tag) return true;
  }
  return false;
}

// Removes at most one line ending, LF or CR LF; blank lines before it stay. LF is tested first, as
// the CR is last only once the LF is gone.
std::string read_inline(const fs::path& p) {
  auto text = read_file(p).value_or(std::string{});
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// The fingerprint is taken before the move, after which the string can no longer be relied on to
// hold the bytes.
Asset make_asset(std::string bytes) {
  Asset a;
  a.fp = fingerprint(bytes);
  a.bytes = std::move(bytes);
  return a;
}

// Lists the files directly in dir, without its subdirectories; a missing directory gives an empty
// list and an empty ext takes every file. directory_iterator has no fixed order, so the sort is
// what makes the joined assets and the order of errors repeatable.
std::vector<fs::path> sorted_files(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

Assets load_assets(const LoadOptions& o) {
  Assets a;
  const auto assets = o.site_dir / "assets";
  std::string css;
  // File-name order sets the cascade: where rules are otherwise equal, those of a later file win.
  for (const auto& p : sorted_files(assets / "css", ".css")) css += read_file(p).value_or(std::string{});
  a.stylesheet = make_asset(std::move(css));
  const auto toc = o.toc_script ? *o.toc_script : assets / "js" / "toc-shortcut.js";
  a.toc_script = make_asset(read_file(toc).value_or(std::string{}));
  a.search_script = make_asset(read_file(assets / "js" / "search.js").value_or(std::string{}));
  for (const char* name : {"theme-early.js", "menu-anchor.js", "top-link.js", "theme-switch.js", "code-copy.js"})
    a.inline_scripts[name] = read_inline(assets / "inline" / name);
  // The search start-up script: its parts (strings, localiser, query,
  // start) in file-name order.
  for (const auto& p : sorted_files(assets / "search", ".js")) {
    // read_inline took the line ending off each part; without this newline a part ending in a line
    // comment would swallow the start of the next.
    if (!a.search_start.empty()) a.search_start += "\n";
    a.search_start += read_inline(p);
  }
  a.math_render = read_inline(assets / "inline" / "math-render.js");
  const auto stat = o.site_dir / "static";
  std::error_code ec;
  if (fs::is_directory(stat, ec)) {
    for (const auto& e : fs::recursive_directory_iterator(stat))
      if (e.is_regular_file())
        a.static_files.emplace_back(fs::relative(e.path(), stat).generic_string(), e.path().string());
    std::sort(a.static_files.begin(), a.static_files.end());
  }
  return a;
}

// Groups the language's monographs by term. Terms keep pointers into ls.monographs, so this must
// run after that vector is filled and sorted, and nothing may add, remove or reorder monographs
// afterwards. Moving the vector keeps the pointers valid; a copied LanguageSite would still point
// into the original.
void build_taxonomies(LanguageSite& ls, std::vector<std::string>& errors) {
  const auto collator = Collator::open(ls.lang.collation);
  if (!collator) {
    errors.push_back("no collation for locale '" + ls.lang.collation + "' (language " + ls.lang.code + ")");
    return;
  }
  for (const char* key : {"tags", "categories", "series"}) {
    Taxonomy tax;
    tax.key = key;
    std::map<std::string, std::vector<const Monograph*>> by_term;
    for (const auto& m : ls.monographs) {
      if (tax.key == "tags") {
        for (const auto& t : m.tags) by_term[t].push_back(&m);
      } else {
        by_term[tax.key == "categories" ? m.category : m.series].push_back(&m);
      }
    }
    std::vector<std::string> names;
    for (const auto& [name, pages] : by_term) names.push_back(name);
    // Replaces the map's byte order by that of the locale; the pages under each term keep the
    // order of ls.monographs.
    collator->sort(names);
    for (const auto& n : names) tax.terms.push_back(Term{n, by_term[n]});
    ls.taxonomies.push_back(std::move(tax));
  }
}

// The views point into text, which must outlive them. The loop still runs when pos equals the
// size, so a final newline yields one more empty line and empty text gives a single empty line. A
// CR before the LF is taken off, so both kinds of line ending read the same.
std::vector<std::string_view> split_lines(const std::string& text) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos <= text.size();) {
    auto nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    auto line = std::string_view(text).substr(pos, nl - pos);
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
  if (lines.empty() || lines[0] != "+++") {
    errors.push_back(where(file, 1) + "missing TOML head (a first line \"+++\")");
    return std::nullopt;
  }
  // The first later line that is exactly "+++" closes the head. With one field between the marks,
  // close is 2 and the body starts at index 3.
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

// An offset is required, so a date alone or a local date-time is refused. Fractions of a second
// are dropped, and the offset is kept in minutes: +08:00 becomes 480.
void read_date(Monograph& m, const toml::table& t, std::vector<std::string>& errors) {
  const auto& file = m.file;
  if (const auto* d = t.get("date"); !d) {
    errors.push_back(where(file, 1) + "missing field 'date'");
  } else if (const auto* dt = d->as_date_time(); !dt || !dt->get().offset) {
    errors.push_back(where(file, line_of(d, 1, kHeadOffset)) + "field 'date' must be an offset date-time");
  } else {
    const auto& v = dt->get();
    m.date = Date{v.date.year, v.date.month, v.date.day, v.time.hour, v.time.minute, v.time.second,
                  v.offset->minutes};
  }
}

// TOML integers have 64 bits, so the upper bound is checked before the cast, which could otherwise
// change the value: with a 32-bit int, 2147483648 is refused. On an error m.order stays as it was,
// and parse_monograph then discards the monograph.
void read_order(Monograph& m, const toml::table& t, std::vector<std::string>& errors) {
  const auto& file = m.file;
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
  // The lines are kept for load_site, which finds duplicate slugs and orders when the TOML table
  // is gone.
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
  const Section* group = nullptr;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!sections[i].stroke_group.empty() && sections[i].stroke_group == m.stroke_group) {
      group = &sections[i];
      m.section = static_cast<int>(i);
    }
  }
  // Only a string that matched no section is reported here; need_string has already dealt with a
  // missing or mistyped field.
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
  // Each check runs only if the one before held, so the indexes below stay in range. A stroke and
  // an origin tag pass; a stroke and a kind tag fail, as the second may not be a kind; a third
  // must be one. Without a group the first tag goes unchecked, since the group's error is already
  // reported.
  bool ok = m.tags.size() >= 2 && m.tags.size() <= 3;
  if (ok && group) ok = m.tags[0] == group->stroke_tag.at(lang.code);
  if (ok) ok = !is_stroke_tag(m.tags[1], sections, lang.code) && !is_kind(m.tags[1]);
  if (ok && m.tags.size() == 3) ok = is_kind(m.tags[2]);
  if (ok) return;
  std::string kinds;
  for (const auto& k : lang.kind_tags) kinds += (kinds.empty() ? "" : ", ") + k;
  errors.push_back(where(m.file, line_of(tags_node, 1, kHeadOffset)) +
                   "unknown tag order: expected the stroke tag of the group, the origin tag and at most one "
                   "kind tag (" + kinds + ")");
}

void check_language_terms(const Monograph& m, const toml::table& t, const Language& lang,
                          std::vector<std::string>& errors) {
  // need_string returns an empty value for a field it has reported, so an empty one is passed over
  // to avoid a second error.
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
  std::size_t pl = close + 1;
  while (pl < lines.size() && trim(lines[pl]).empty()) ++pl;
  const int pinyin_line = static_cast<int>(pl) + 1;
  std::string pinyin;
  if (pl < lines.size()) {
    const auto l = lines[pl];
    // The length test makes sure something stands between the markers: "****" is refused, "**x**"
    // gives "x". The line is not trimmed, so spaces outside the markers fail as well.
    if (l.size() > 4 && l.starts_with("**") && l.ends_with("**")) pinyin = std::string(l.substr(2, l.size() - 4));
  }
  if (pinyin.empty()) {
    errors.push_back(where(m.file, pinyin_line) + "missing pinyin line (a paragraph holding one bold run)");
    return;
  }
  if (pinyin.find_first_of("aA") != std::string::npos)
    errors.push_back(where(m.file, pinyin_line) + "pinyin line '" + pinyin +
                     "' has an ASCII \"a\"; write it as ɑ (U+0251)");
  std::string expected = settings.slug_prefix;
  // Works byte by byte: each space becomes a hyphen and ASCII capitals become small, while in the
  // C locale the bytes of accented letters stay as they are. With the prefix "p-", "Yǒng Zì" gives
  // "p-yǒng-zì". The cast is needed because tolower is undefined for negative values other than
  // EOF.
  for (char c : pinyin) expected += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!m.slug.empty() && m.slug != expected)
    errors.push_back(where(m.file, line_of(t.get("slug"), 1, kHeadOffset)) + "slug '" + m.slug +
                     "' does not follow the pinyin line '" + pinyin + "' (expected '" + expected + "')");
}

// The body below the head and what the pages derive from it.
void render_monograph_body(Monograph& m, const std::vector<std::string_view>& lines, std::size_t close) {
  std::string body;
  // Joined from the split lines, so the body has LF endings whatever the file used.
  for (std::size_t i = close + 1; i < lines.size(); ++i) body.append(lines[i]).append("\n");
  m.source = body;
  auto r = render_body(body);
  m.body_html = std::move(r.html);
  m.headings = std::move(r.headings);
  m.plain = std::move(r.plain);
  m.summary = std::move(r.summary);
  m.words = word_count(m.plain);
  // Any dollar sign in the Markdown source counts, not just a pair around a formula.
  m.has_math = body.find('$') != std::string::npos;
}

}  // namespace

// Turns one file into a monograph, or returns nothing after adding its errors. An unreadable head
// ends the work at once; the checks after it all run before the verdict, so one run reports
// problems from each of them. Rendering comes last, for accepted files only.
std::optional<Monograph> parse_monograph(const std::string& file, const std::string& text, const Settings& settings,
                                         const Language& lang, const std::vector<Section>& sections,
                                         std::vector<std::string>& errors) {
  // errors is shared by all files, so the verdict is whether it grew here, not whether it is
  // empty.
  const auto before = errors.size();
  const auto lines = split_lines(text);
  std::size_t close = 0;
  const auto head = read_head(file, lines, close, errors);
  if (!head) return std::nullopt;
  Monograph m;
  m.file = file;
  read_fields(m, *head, errors);
  const Section* group = place_in_group(m, *head, sections, errors);
  read_tags(m, *head, group, lang, sections, errors);
  check_language_terms(m, *head, lang, errors);
  check_pinyin(m, *head, lines, close, settings, errors);
  if (errors.size() != before) return std::nullopt;
  render_monograph_body(m, lines, close);
  return m;
}

// Loads in stages: settings and sections, then each language with its monographs, and provenance,
// translations, taxonomies and assets only if there was no error so far. On failure the returned
// site is partly filled, so the caller must look at errors before using it.
LoadResult load_site(const LoadOptions& o) {
  LoadResult r;
  auto& errors = r.errors;
  const auto data = o.site_dir / "data";
  r.site.settings = load_settings(data / "site.toml", errors);
  const auto& settings = r.site.settings;
  r.site.sections = load_sections(data / "sections.toml", settings.languages, errors);
  // The language list and the sections steer all that follows, so broken ones would only cause
  // follow-up errors.
  if (!errors.empty()) return r;
  for (const auto& code : settings.languages) {
    LanguageSite ls;
    ls.lang = load_language(data / (code + ".toml"), errors);
    if (ls.lang.code != code && !ls.lang.code.empty())
      errors.push_back((data / (code + ".toml")).string() + ": code must be '" + code + "'");
    // Both maps are per language: a slug may not repeat within one, but the same slug in another
    // language marks a translation.
    std::map<std::string, std::string> slugs;
    std::map<int, std::string> orders;
    for (const auto& p : sorted_files(o.site_dir / "content" / code, ".md")) {
      const auto text = read_file(p);
      if (!text) {
        errors.push_back(p.string() + ": cannot read file");
        continue;
      }
      auto m = parse_monograph(p.string(), *text, settings, ls.lang, r.site.sections, errors);
      if (!m) continue;
      // emplace leaves the first entry in place, so the later file in name order gets the error:
      // if a.md and b.md share a slug, the message is placed in b.md and names a.md.
      if (auto [it, fresh] = slugs.emplace(m->slug, p.string()); !fresh)
        errors.push_back(where(p.string(), m->slug_line) + "duplicate slug '" + m->slug + "' (also in " + it->second + ")");
      if (auto [it, fresh] = orders.emplace(m->order, p.string()); !fresh)
        errors.push_back(where(p.string(), m->order_line) + "duplicate order " + std::to_string(m->order) +
                         " (also in " + it->second + ")");
      ls.monographs.push_back(std::move(*m));
    }
    // Files were read in name order. Orders are unique once the duplicate check has passed, so a
    // sort that is not stable still has just one result.
    std::sort(ls.monographs.begin(), ls.monographs.end(),
              [](const Monograph& a, const Monograph& b) { return a.order < b.order; });
    r.site.languages.push_back(std::move(ls));
  }
  if (!errors.empty()) return r;
  load_provenance(o.site_dir / "content" / "provenance.toml", r.site.languages, errors);
  // Translations: the same slug in another language tree.
  for (auto& ls : r.site.languages)
    for (auto& m : ls.monographs)
      for (const auto& other : r.site.languages)
        if (&other != &ls)
          for (const auto& om : other.monographs)
            if (om.slug == m.slug) m.translated = true;
  for (auto& ls : r.site.languages) build_taxonomies(ls, errors);
  r.site.assets = load_assets(o);
  return r;
}

}  // namespace lumaroc::site
