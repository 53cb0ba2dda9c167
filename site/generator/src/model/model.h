// The site model: settings, languages, sections, monographs and taxonomies,
// built once from the sources and read by every renderer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/dates.h"
#include "model/digest.h"

namespace lumaroc::site {

struct Settings {
  std::string title;
  std::string theme_color;
  std::string author;
  std::string publisher_logo;
  std::string generator;
  std::string generator_version;
  std::string rights;
  std::string slug_prefix;
  int page_size = 5;
  std::vector<std::string> languages;
};

struct Language {
  std::string code;
  std::string og_locale;
  std::string collation;
  std::string switch_name;  // the name the other tree's switch shows
  std::string description;
  std::string category;
  std::string series;
  std::vector<std::string> kind_tags;
  std::map<std::string, std::string> labels;  // see site/data/<code>.toml
  std::vector<std::string> months;
  std::string instructions_heading;
  std::vector<std::string> instructions_lines;
  std::vector<std::string> motto_columns;

  const std::string& label(const std::string& key) const;
};

struct Section {
  std::string path;  // below cloudhub/, "" for cloudhub itself
  std::map<std::string, std::string> title;      // by language code
  std::string stroke_group;                      // "03-01" etc. for a stroke group
  std::map<std::string, std::string> stroke_tag;  // by language code
  int parent = -1;
  std::vector<int> children;
};

struct Heading {
  std::string text;
  std::string id;
};

// What one section of a monograph's text was checked against: a published
// edition and a label of the copy, or nothing yet (edition empty).
struct SectionCheck {
  std::string section;  // "性状", "鉴别", ...
  std::string edition;  // "2020", "2010+", "undated", ...; empty when unchecked
  std::string copy;     // "T2010", a host name, ...
};

struct Monograph {
  std::string file;  // source path, for messages
  int slug_line = 1;   // lines of the fields, for messages
  int order_line = 1;
  std::string title;
  std::string slug;
  std::string description;
  Date date;
  int order = 0;
  std::string stroke_group;
  std::vector<std::string> tags;
  std::string category;
  std::string series;
  std::string markdown;  // the body

  // Derived.
  std::string body_html;  // with heading identifiers and anchors
  std::vector<Heading> headings;
  std::string plain;
  std::string summary;
  std::size_t words = 0;
  bool has_math = false;
  bool translated = false;  // the other language has the same slug
  int section = -1;         // index of its stroke group
  std::vector<SectionCheck> provenance;  // in text order; shown on no page
};

struct Term {
  std::string name;
  std::vector<const Monograph*> pages;  // order-number order
};

struct Taxonomy {
  std::string key;  // "tags", "categories", "series"
  std::vector<Term> terms;  // collation order of the language
};

enum class PageKind { home, section, monograph, taxonomy, term, archives, search, instructions, not_found };

// A page of a language tree at an address of its own (the further pages of
// a list and the aliases belong to their list's page).
struct SitePage {
  PageKind kind = PageKind::home;
  std::string url;   // raw address, "/zh/.../"
  std::string path;  // its file below the output root
  bool twin = false;  // the other languages have it at the same address below their roots
  std::optional<Date> lastmod;  // of the newest monograph it shows; none for pages without
  int section = -1;                     // a section page's section
  const Monograph* monograph = nullptr;  // a monograph page's
  const Taxonomy* taxonomy = nullptr;    // a taxonomy or term page's
  const Term* term = nullptr;            // a term page's
};

struct LanguageSite {
  Language lang;
  std::vector<Monograph> monographs;  // order-number order
  std::vector<Taxonomy> taxonomies;   // tags, categories, series
  std::string instructions_html;      // the instructions page's content
  std::string instructions_plain;     // and its plain text (page data, search index)
  // Every page: home, sections, monographs, each taxonomy followed by its
  // terms, archives, instructions, search, not found.
  std::vector<SitePage> pages;
};

struct Asset {
  std::string bytes;
  Fingerprint fp;
};

struct Assets {
  Asset stylesheet;
  Asset toc_script;
  Asset search_script;
  std::map<std::string, std::string> inline_scripts;  // file name -> text
  std::string search_start;
  std::string math_render;
  std::map<std::string, std::string> icons;  // file name -> SVG markup
  std::vector<std::pair<std::string, std::string>> static_files;  // relative path, source path
};

struct Site {
  Settings settings;
  std::vector<Section> sections;  // [0] is cloudhub
  std::vector<LanguageSite> languages;
  Assets assets;

  const LanguageSite* language(const std::string& code) const;
};

// The newest date of `monographs`; none when there are none.
std::optional<Date> newest(const std::vector<const Monograph*>& monographs);

}  // namespace lumaroc::site
