// The reader's own keys of a window, handled before the page sees them:
// find in page (Ctrl+F, F3), print (Ctrl+P), history (Alt+Left/Right and
// the mouse's back/forward buttons) and reload (F5, Ctrl+R). Every other
// key reaches the page untouched.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <memory>

#include "shell/gtk/find_bar.h"
#include "shell/gtk/gobject_ptr.h"

namespace lumaroc::shell::gtk {

// What a key press asks of the reader.
enum class ReaderKey { none, find, find_next, find_previous, close_find, print, back, forward, reload };

// The reader's action for a key with its modifiers; `find_open` and
// `find_focused` describe the find bar at the time.
ReaderKey reader_key(guint keyval, GdkModifierType state, bool find_open, bool find_focused);

class ReaderKeys {
 public:
  // Builds a box holding the web view, which the caller adds to the window
  // in place of the view; the find bar joins it above the view when first
  // asked for, so that the window's first frame does without the bar's
  // widgets, style and icons.
  ReaderKeys(GtkWindow* window, WebKitWebView* view);
  ReaderKeys(const ReaderKeys&) = delete;
  ReaderKeys& operator=(const ReaderKeys&) = delete;
  ~ReaderKeys();

  GtkWidget* box() const { return box_; }

 private:
  bool run(ReaderKey key);
  FindBar& find_bar();
  void print();

  // A key event the web view has been handed; the page answers it later.
  struct Stamp {
    GdkEventType type;
    guint32 time;
    guint16 keycode;
    guint state;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stamp_of(const GdkEventKey* event);
  bool forward_to_view(GdkEventKey* event);

  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_key_release(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_view_key(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);

  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> view_;
  GtkWidget* box_;  // owned by the window once added
  std::unique_ptr<FindBar> find_;  // built by the first find key
  std::deque<Stamp> handed_;  // the last key events given to the web view
};

}  // namespace lumaroc::shell::gtk
