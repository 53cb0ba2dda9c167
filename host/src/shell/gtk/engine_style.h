// Style rules the Linux reader adds to every page for its engine, WebKitGTK:
// where the engine draws the site's own style sheet wrongly, and the look of
// find-in-page matches. The site's style sheet stays the one every reader
// loads, byte for byte.
#pragma once

#include <webkit2/webkit2.h>

namespace lumaroc::shell::gtk {

// The custom highlight the find bar marks its matches with.
inline constexpr char kFindHighlight[] = "lumaroc-find";

void add_engine_style(WebKitUserContentManager* manager);

}  // namespace lumaroc::shell::gtk
