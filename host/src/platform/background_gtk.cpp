// Background fill of a GtkWindow through a style provider of its own, so the
// colour applies to the window itself and not to its children.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/background.h"
#include "platform/ui_thread.h"

namespace lumaroc::platform {

std::optional<std::string> set_window_background(HWND hwnd, Rgba color) {
  std::optional<std::string> error;
  run_on_ui_thread([&] {
    if (hwnd == nullptr || !GTK_IS_WINDOW(hwnd)) {
      error = "failed to set the window background: the window is gone";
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
    gtk_widget_queue_draw(widget);
  });
  return error;
}

}  // namespace lumaroc::platform
