// The window's find-in-page bar: a search bar above the web view driving
// WebKit's find controller (incremental, case-insensitive, wrapping), with
// the match position in the page's language.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/gtk/gobject_ptr.h"

namespace lumaroc::shell::gtk {

class FindBar {
 public:
  explicit FindBar(WebKitWebView* view);
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;
  ~FindBar();

  // The bar to pack above the web view.
  GtkWidget* widget() const { return GTK_WIDGET(bar_.get()); }

  // Shows the bar and puts the cursor in it with its text selected.
  void open();
  // Hides the bar, clears the highlight and gives the keys back to the page.
  void close();
  bool is_open() const;
  // Whether the keyboard focus is inside the bar.
  bool has_focus() const;
  void next();
  void previous();

 private:
  void search();
  // Marks the matches of `text` for the engine style (clears them when empty).
  void mark(const std::string& text);
  void show_position();
  void show_text(const char* text, bool failed);

  static void on_search_changed(GtkSearchEntry*, gpointer self);
  static void on_activate(GtkEntry*, gpointer self);
  static void on_next(GtkSearchEntry*, gpointer self);
  static void on_previous(GtkSearchEntry*, gpointer self);
  static void on_next_clicked(GtkButton*, gpointer self);
  static void on_previous_clicked(GtkButton*, gpointer self);
  static void on_mode_changed(GObject*, GParamSpec*, gpointer self);
  static void on_counted(WebKitFindController*, guint count, gpointer self);
  static void on_found(WebKitFindController*, guint count, gpointer self);
  static void on_failed(WebKitFindController*, gpointer self);

  // References keep every object valid until the destructor has
  // disconnected its handlers, even after the window is gone.
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitFindController> finder_;
  GObjectPtr<GtkSearchBar> bar_;
  GObjectPtr<GtkSearchEntry> entry_;
  GObjectPtr<GtkLabel> label_;
  GObjectPtr<GtkButton> previous_button_;
  GObjectPtr<GtkButton> next_button_;
  GObjectPtr<GCancellable> cancel_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  // The text last searched for: searching for the same text again would
  // move to the next match.
  std::string searched_;
  guint total_ = 0;     // matches of the current text; 0 when none or unknown
  guint position_ = 0;  // 1-based position of the highlighted match
};

}  // namespace lumaroc::shell::gtk
