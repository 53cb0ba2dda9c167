// Background fill of a window over GTK (the HWND is the GtkWindow*): a
// style provider of its own, so the colour applies to the window itself and
// not to its children, and the background of every GdkWindow of it (the
// toplevel's and the web view's), which X paints into a newly exposed area
// and GDK clears it to before anything of ours draws there.
#include "platform/background.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
// Xlib defines Status as a macro; this file answers shell::Status and uses
// no Xlib call that returns one.
#undef Status
#endif

#include <cstdio>

#include "platform/ui_thread.h"

namespace lumaroc::platform {
namespace {

#ifdef GDK_WINDOWING_X11
unsigned long x11_pixel(GdkVisual* visual, const GdkRGBA& color) {
  unsigned long pixel = 0;
  auto channel = [&](double value, void (*details)(GdkVisual*, guint32*, gint*, gint*)) {
    guint32 mask = 0;
    gint shift = 0, precision = 0;
    details(visual, &mask, &shift, &precision);
    const auto max = (1ul << precision) - 1;
    pixel |= (static_cast<unsigned long>(value * static_cast<double>(max) + 0.5) << shift) & mask;
  };
  channel(color.red, gdk_visual_get_red_pixel_details);
  channel(color.green, gdk_visual_get_green_pixel_details);
  channel(color.blue, gdk_visual_get_blue_pixel_details);
  return pixel;
}
#endif

void set_native_backgrounds(GdkWindow* window, const GdkRGBA& color) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(window, &color);
  G_GNUC_END_IGNORE_DEPRECATIONS
#ifdef GDK_WINDOWING_X11
  // GDK leaves the X background at None, so X shows the window manager's
  // frame (black) in an area that a resize uncovers until we repaint it.
  GdkVisual* visual = gdk_window_get_visual(window);
  if (GDK_IS_X11_WINDOW(window) && gdk_window_has_native(window) &&
      gdk_visual_get_visual_type(visual) == GDK_VISUAL_TRUE_COLOR) {
    XSetWindowBackground(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), x11_pixel(visual, color));
  }
#endif
  for (GList* child = gdk_window_peek_children(window); child != nullptr; child = child->next) {
    set_native_backgrounds(GDK_WINDOW(child->data), color);
  }
}

}  // namespace

shell::Status set_window_background(HWND hwnd, shell::Rgba color) {
  constexpr char kGone[] = "failed to set the window background: the window is gone";
  shell::Status status;
  const bool ran = run_on_ui_thread([&] {
    if (hwnd == nullptr || !GTK_IS_WINDOW(hwnd)) {
      status = shell::Error{kGone};
      return;
    }
    GtkWidget* widget = GTK_WIDGET(hwnd);
    constexpr char kKey[] = "lumaroc-background-provider";
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), kKey));
    if (provider == nullptr) {
      provider = gtk_css_provider_new();
      gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
      g_object_set_data_full(G_OBJECT(widget), kKey, provider, g_object_unref);  // the window owns it
    }
    char css[96];
    std::snprintf(css, sizeof css, "window { background-color: rgba(%u,%u,%u,%.4f); background-image: none; }",
                  color.r, color.g, color.b, color.a / 255.0);
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    if (GdkWindow* window = gtk_widget_get_window(widget)) {
      const GdkRGBA rgba{color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0};
      set_native_backgrounds(window, rgba);
    }
    gtk_widget_queue_draw(widget);
  });
  if (!ran) return shell::Error{kGone};  // the UI thread has ended: so have its windows
  return status;
}

}  // namespace lumaroc::platform
