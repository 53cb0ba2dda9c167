#include "shell/gtk/engine_style.h"

#include <string>

#include "shell/gtk/gobject_ptr.h"

namespace lumaroc::shell::gtk {
namespace {

using StyleSheetPtr = RefPtr<WebKitUserStyleSheet, webkit_user_style_sheet_ref, webkit_user_style_sheet_unref>;

std::string engine_sheet() {
  // With automatic spacing on, WebKitGTK 2.50 loses text: full-width
  // punctuation after a digit and one Han character ("2～3条，并", "3次，按")
  // is not drawn, or is drawn over the character before it ("3000转）").
  std::string sheet = ":root { text-autospace: no-autospace !important; }\n";
  // Find in page. WebKit paints every match on yellow but keeps the page's
  // text colour, light in the dark theme; the find bar marks the same
  // matches with this highlight, which paints over WebKit's marks.
  sheet += std::string("::highlight(") + kFindHighlight +
           ") { color: rgb(30, 30, 30); background-color: rgb(255, 255, 0); }\n";
  // The current match is the selection, which WebKit draws, the web view
  // being unfocused, in a faint grey. Not opaque: WebKit lightens an opaque
  // selection colour towards white, which loses the contrast on a dark page.
  sheet += ":root[data-theme=\"dark\"] ::selection { color: rgb(30, 30, 30); "
           "background-color: rgba(255, 150, 50, 0.996); }\n";
  return sheet;
}

}  // namespace

void add_engine_style(WebKitUserContentManager* manager) {
  // Author level: at user level WebKit takes no colour from the
  // pseudo-elements above. !important outweighs the site's own rule.
  const std::string sheet = engine_sheet();
  StyleSheetPtr style = StyleSheetPtr::adopt(webkit_user_style_sheet_new(
      sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_AUTHOR, nullptr, nullptr));
  webkit_user_content_manager_add_style_sheet(manager, style.get());
}

}  // namespace lumaroc::shell::gtk
