// The page colour under a web view's newly enlarged area. When the view
// grows, WebKit goes on drawing its last frame at the old size and leaves
// the rest black until the web process has painted at the new size; the
// backdrop fills that rest in the window's background colour instead, until
// the page has run two animation frames at the new size.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace lumaroc::shell::gtk {

// Starts watching `view`; the state lives as long as the view.
void install_backdrop(WebKitWebView* view);

// The colour the enlarged area shows; nothing is filled before the first call.
void set_backdrop_color(WebKitWebView* view, const GdkRGBA& color);

}  // namespace lumaroc::shell::gtk
