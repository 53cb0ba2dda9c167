// One window of the application with its web view, as the GTK backend
// keeps it. Owned by the UI thread; `handle` may be read from any thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>

#include "shell/config.h"
#include "shell/gtk/reader_keys.h"

namespace lumaroc::shell::gtk {

struct WindowRecord {
  std::string label;
  const WindowConfig* config = nullptr;
  GtkWindow* window = nullptr;       // owned by GTK's toplevel list until destroyed
  WebKitWebView* web_view = nullptr;  // child of window
  std::unique_ptr<ReaderKeys> keys;  // find bar, print, history and reload keys
  GdkWindowState state = GdkWindowState(0);  // last reported by window-state-event
  // The native handle for commands on other threads; null once destroyed.
  std::shared_ptr<std::atomic<void*>> handle;
};

}  // namespace lumaroc::shell::gtk
