// Writing a page out in its frame (head, header, footer, scripts).
#pragma once

#include <string>

#include "model/model.h"
#include "output/output.h"
#include "render/page.h"

namespace lumaroc::site {

// Writes the page in its frame to its path.
void emit(const Site& site, OutputTree& out, const LanguageSite& ls, const Page& p);

// Writes a body-less page at `path` that sends the browser to `target`.
void emit_alias(OutputTree& out, const std::string& path, const std::string& target, const std::string& lang);

}  // namespace lumaroc::site
