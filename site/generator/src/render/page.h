// One HTML page as a page kind describes it and the frame (frame.h) writes
// it out.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"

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

}  // namespace lumaroc::site
