// The reader's own keys of a window; see reader_keys.h.
#include "shell/gtk/reader_keys.h"

#include <algorithm>

#include "platform/ui_thread.h"

namespace lumaroc::shell::gtk {
namespace {

// Mouse buttons 8 and 9 are back and forward on X11 and Wayland.
constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

// More than the key events a page can leave unanswered at once.
constexpr std::size_t kHandedKept = 32;

}  // namespace

ReaderKey reader_key(guint keyval, GdkModifierType state, bool find_open, bool find_focused) {
  // Exact combinations only: Ctrl+Shift+F or Ctrl+Alt+Left belong to the page.
  const guint mods = state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
  const guint key = gdk_keyval_to_lower(keyval);
  constexpr guint none = 0, ctrl = GDK_CONTROL_MASK, shift = GDK_SHIFT_MASK, alt = GDK_MOD1_MASK;
  const bool enter = key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter;

  if (mods == ctrl && key == GDK_KEY_f) return ReaderKey::find;
  if (mods == none && key == GDK_KEY_F3) return find_open ? ReaderKey::find_next : ReaderKey::find;
  if (mods == shift && key == GDK_KEY_F3) return find_open ? ReaderKey::find_previous : ReaderKey::find;
  if (find_focused && mods == shift && enter) return ReaderKey::find_previous;
  // Esc leaves the page's fullscreen; in the bar it only closes the bar.
  if (find_focused && mods == none && key == GDK_KEY_Escape) return ReaderKey::close_find;
  if (mods == ctrl && key == GDK_KEY_p) return ReaderKey::print;
  if (mods == alt && (key == GDK_KEY_Left || key == GDK_KEY_KP_Left)) return ReaderKey::back;
  if (mods == alt && (key == GDK_KEY_Right || key == GDK_KEY_KP_Right)) return ReaderKey::forward;
  if ((mods == none && key == GDK_KEY_F5) || (mods == ctrl && key == GDK_KEY_r)) return ReaderKey::reload;
  return ReaderKey::none;
}

ReaderKeys::ReaderKeys(GtkWindow* window, WebKitWebView* view)
    : window_(GObjectPtr<GtkWindow>::ref(window)),
      view_(GObjectPtr<WebKitWebView>::ref(view)),
      box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
  gtk_box_pack_start(GTK_BOX(box_), GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_widget_show(box_);
  // Ahead of GtkWindow's own handler, which hands keys to the focus widget.
  g_signal_connect(window, "key-press-event", G_CALLBACK(&ReaderKeys::on_key_press), this);
  g_signal_connect(window, "key-release-event", G_CALLBACK(&ReaderKeys::on_key_release), this);
  g_signal_connect(view, "key-press-event", G_CALLBACK(&ReaderKeys::on_view_key), this);
  g_signal_connect(view, "key-release-event", G_CALLBACK(&ReaderKeys::on_view_key), this);
  g_signal_connect(view, "button-press-event", G_CALLBACK(&ReaderKeys::on_button_press), this);
}

ReaderKeys::~ReaderKeys() {
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

FindBar& ReaderKeys::find_bar() {
  if (!find_) {
    find_ = std::make_unique<FindBar>(view_.get());
    gtk_box_pack_start(GTK_BOX(box_), find_->widget(), FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(box_), find_->widget(), 0);
  }
  return *find_;
}

bool ReaderKeys::run(ReaderKey key) {
  LUMAROC_ASSERT_UI_THREAD();
  WebKitWebView* view = view_.get();
  switch (key) {
    case ReaderKey::none:
      return false;
    case ReaderKey::find:
      find_bar().open();
      return true;
    case ReaderKey::find_next:
      find_bar().next();
      return true;
    case ReaderKey::find_previous:
      find_bar().previous();
      return true;
    case ReaderKey::close_find:
      find_bar().close();
      return true;
    case ReaderKey::print:
      print();
      return true;
    case ReaderKey::back:
      if (webkit_web_view_can_go_back(view)) webkit_web_view_go_back(view);
      return true;
    case ReaderKey::forward:
      if (webkit_web_view_can_go_forward(view)) webkit_web_view_go_forward(view);
      return true;
    case ReaderKey::reload:
      webkit_web_view_reload(view);
      return true;
  }
  return false;
}

void ReaderKeys::print() {
  // The dialog runs its own loop and returns when closed; a started print
  // job keeps what it needs by itself.
  GObjectPtr<WebKitPrintOperation> operation =
      GObjectPtr<WebKitPrintOperation>::adopt(webkit_print_operation_new(view_.get()));
  webkit_print_operation_run_dialog(operation.get(), window_.get());
}

ReaderKeys::Stamp ReaderKeys::stamp_of(const GdkEventKey* event) {
  return {event->type, event->time, event->hardware_keycode, event->state};
}

// The web view hands the page's key events to the web process and, for each
// one the page leaves unhandled, sends a copy of it through the window again
// and lets the next key event that reaches the view pass it by. If that copy
// goes elsewhere, because the find bar took the focus meanwhile, the view
// would swallow the next key meant for the page. So a copy goes to the view
// whatever has the focus now; it never reaches the bar.
bool ReaderKeys::forward_to_view(GdkEventKey* event) {
  const auto handed = std::find(handed_.begin(), handed_.end(), stamp_of(event));
  if (handed == handed_.end()) return false;
  handed_.erase(handed);
  GtkWidget* view = GTK_WIDGET(view_.get());
  if (gtk_window_get_focus(window_.get()) == view) return false;  // on its way there
  gtk_widget_event(view, reinterpret_cast<GdkEvent*>(event));
  return true;
}

gboolean ReaderKeys::on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<ReaderKeys*>(data);
  LUMAROC_ASSERT_UI_THREAD();
  if (self->forward_to_view(event)) return TRUE;
  const bool built = self->find_ != nullptr;
  const ReaderKey key = reader_key(event->keyval, GdkModifierType(event->state), built && self->find_->is_open(),
                                   built && self->find_->has_focus());
  return self->run(key) ? TRUE : FALSE;
}

gboolean ReaderKeys::on_key_release(GtkWidget*, GdkEventKey* event, gpointer data) {
  LUMAROC_ASSERT_UI_THREAD();
  return static_cast<ReaderKeys*>(data)->forward_to_view(event) ? TRUE : FALSE;
}

gboolean ReaderKeys::on_view_key(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<ReaderKeys*>(data);
  std::deque<Stamp>& handed = self->handed_;
  const Stamp stamp = stamp_of(event);
  if (std::find(handed.begin(), handed.end(), stamp) == handed.end()) {
    handed.push_back(stamp);
    if (handed.size() > kHandedKept) handed.pop_front();
  }
  return FALSE;
}

gboolean ReaderKeys::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<ReaderKeys*>(data);
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  if (event->button == kBackButton) return self->run(ReaderKey::back) ? TRUE : FALSE;
  if (event->button == kForwardButton) return self->run(ReaderKey::forward) ? TRUE : FALSE;
  return FALSE;
}

}  // namespace lumaroc::shell::gtk
