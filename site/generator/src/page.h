// One HTML page as a page kind describes it and the frame writes it out.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model.h"
#include "output.h"

namespace lumaroc::site {

// Named links in order: (name, raw address).
using Links = std::vector<std::pair<std::string, std::string>>;

// Everything the frame needs to know about one page.
struct Page {
  PageKind kind = PageKind::home;
  std::string path;       // output file below the root
  std::string url;        // the page's own address (raw)
  std::string canonical;  // raw
  std::string title;      // page title; empty on the home page
  std::string description;
  std::string og_description;
  std::optional<std::string> keywords;  // absent on the home page
  std::optional<std::string> feed;      // raw address of the list's feed
  Links alternates;                     // hreflang, raw address
  std::string main;    // inner HTML of the main element
  std::string jsonld;  // the JSON-LD script elements
  const Monograph* monograph = nullptr;
};

// Writes the page in its frame (head, header, footer, scripts) to its path.
void emit(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& p);

// Writes a body-less page at `path` that sends the browser to `target`.
void emit_alias(OutputTree& out, const std::string& path, const std::string& target, const std::string& lang);

}  // namespace lumaroc::site
