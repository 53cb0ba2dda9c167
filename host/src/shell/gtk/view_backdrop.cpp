#include "shell/gtk/view_backdrop.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "shell/gtk/gobject_ptr.h"

namespace lumaroc::shell::gtk {
namespace {

constexpr char kStateKey[] = "lumaroc-backdrop";

// Runs in a world of its own, so page scripts neither see nor disturb it.
// The second frame callback runs once the first frame at the new size has
// been painted and handed to the UI process.
constexpr char kPaintedProbe[] =
    "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return true;";
constexpr char kProbeWorld[] = "lumaroc-backdrop";

struct Backdrop {
  bool has_color = false;
  GdkRGBA color{};
  // The part of the view, from its top left corner, that WebKit has painted.
  int painted_width = 0;
  int painted_height = 0;
  int width = 0;
  int height = 0;
  std::uint64_t generation = 0;  // of the size last probed for
  GObjectPtr<GCancellable> cancel = GObjectPtr<GCancellable>::adopt(g_cancellable_new());

  ~Backdrop() { g_cancellable_cancel(cancel.get()); }

  bool uncovered() const { return width > painted_width || height > painted_height; }
};

Backdrop* state_of(GtkWidget* widget) { return static_cast<Backdrop*>(g_object_get_data(G_OBJECT(widget), kStateKey)); }

struct Probe {
  GObjectPtr<WebKitWebView> view;
  std::uint64_t generation;
};

void on_probe_done(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Probe> probe(static_cast<Probe*>(data));
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error)) {
    g_object_unref(value);
  }
  const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error != nullptr) g_error_free(error);
  if (cancelled) return;
  Backdrop* state = state_of(GTK_WIDGET(probe->view.get()));
  if (state == nullptr || state->generation != probe->generation) return;
  // Painted, or (no page, scripts off, a navigation) nothing will tell us:
  // WebKit's own drawing stands either way.
  state->painted_width = state->width;
  state->painted_height = state->height;
  gtk_widget_queue_draw(GTK_WIDGET(probe->view.get()));
}

void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer) {
  Backdrop* state = state_of(widget);
  if (state == nullptr || (allocation->width == state->width && allocation->height == state->height)) return;
  state->width = allocation->width;
  state->height = allocation->height;
  // WebKit's next frame has the new size; what it shows until then is
  // at most the old frame, cut to the new size.
  state->painted_width = std::min(state->painted_width, state->width);
  state->painted_height = std::min(state->painted_height, state->height);
  if (!state->uncovered()) return;
  const std::uint64_t generation = ++state->generation;
  auto* probe = new Probe{GObjectPtr<WebKitWebView>::ref(WEBKIT_WEB_VIEW(widget)), generation};
  webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(widget), kPaintedProbe, -1, nullptr, kProbeWorld,
                                                 nullptr, state->cancel.get(), on_probe_done, probe);
}

// After WebKit's own drawing: fills what lies outside its painted part.
gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer) {
  Backdrop* state = state_of(widget);
  if (state == nullptr || !state->has_color || !state->uncovered()) return FALSE;
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, state->width, state->height);
  cairo_rectangle(cr, 0, 0, state->painted_width, state->painted_height);
  cairo_set_source_rgb(cr, state->color.red, state->color.green, state->color.blue);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_fill(cr);
  cairo_restore(cr);
  return FALSE;
}

}  // namespace

void install_backdrop(WebKitWebView* view) {
  auto state = std::make_unique<Backdrop>();
  g_object_set_data_full(G_OBJECT(view), kStateKey, state.release(),
                         [](gpointer p) { std::unique_ptr<Backdrop> reclaimed(static_cast<Backdrop*>(p)); });
  g_signal_connect(view, "size-allocate", G_CALLBACK(on_size_allocate), nullptr);
  g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), nullptr);
}

void set_backdrop_color(WebKitWebView* view, const GdkRGBA& color) {
  Backdrop* state = state_of(GTK_WIDGET(view));
  if (state == nullptr) return;
  state->color = color;
  state->has_color = true;
  if (state->uncovered()) gtk_widget_queue_draw(GTK_WIDGET(view));
}

}  // namespace lumaroc::shell::gtk
