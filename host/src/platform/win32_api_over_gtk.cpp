// The Win32-shaped window calls of win32_api.h implemented over GTK/X11 (on
// Linux), keeping the Win32 meaning that the fullscreen controller relies on:
// - the style word reflects the frame (decorated: WS_OVERLAPPEDWINDOW bits;
//   undecorated: WS_POPUP) and the live WS_VISIBLE, WS_MAXIMIZE and
//   WS_MINIMIZE bits; setting it stores the word and restores the frame at
//   once, while a frame removal waits for the next SetWindowPos (as on
//   Windows, where a frame change waits for SWP_FRAMECHANGED) and follows
//   its geometry change;
// - rectangles are outer frame rectangles in screen coordinates;
// - placement captures and restores the normal rectangle (tracked from
//   configure events while the window is neither maximised nor minimised)
//   and the maximised or minimised state;
// - the monitor is the GdkMonitor the window is on.
// Every call runs on the UI thread; from another thread it waits for it.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/ui_thread.h"
#include "platform/win32_api.h"

namespace lumaroc::platform {
namespace {

constexpr DWORD kLiveStyleBits = WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE;
constexpr DWORD kFrameBits = WS_CAPTION | WS_THICKFRAME;

struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What Win32 keeps per window and GTK does not: the stored style words, the
// normal rectangle and the size of the window manager's frame.
struct Win32WindowState {
  bool style_known = false;
  DWORD style = 0;
  DWORD ex_style = 0;
  bool normal_known = false;
  RECT normal{};
  RECT normal_before{};  // the value before the latest configure event
  bool margins_known = false;
  Margins margins;
  bool maximized = false;
};

constexpr char kDataKey[] = "lumaroc-win32-window";

GtkWindow* window_of(HWND hwnd) {
  LUMAROC_ASSERT_UI_THREAD();
  if (hwnd == nullptr || !GTK_IS_WINDOW(hwnd)) return nullptr;
  return GTK_WINDOW(hwnd);
}

bool is_maximized(GtkWindow* win) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

bool is_iconified(GtkWindow* win) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

bool is_fullscreen_state(GtkWindow* win) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

// The outer rectangle (frame included) and the frame's margins right now.
bool current_rect(GtkWindow* win, RECT& out, Margins& margins) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
  if (gdk == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(win))) return false;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const int w = gdk_window_get_width(gdk), h = gdk_window_get_height(gdk);
  out = {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
  margins = {x - frame.x, y - frame.y, frame.x + frame.width - (x + w), frame.y + frame.height - (y + h)};
  return true;
}

// Window managers draw a maximised window's frame without its borders, so
// only a normal frame gives the margins that a normal rectangle needs.
bool normal_frame(GtkWindow* win) {
  return gtk_window_get_decorated(win) && !is_maximized(win) && !is_fullscreen_state(win);
}

bool has_frame(const Margins& m) { return (m.left | m.top | m.right | m.bottom) != 0; }

void keep_margins(Win32WindowState& data, const Margins& m) {
  data.margins = m;
  data.margins_known = true;
}

void remember_margins(GtkWindow* win, Win32WindowState& data) {
  RECT r;
  Margins m;
  if (normal_frame(win) && current_rect(win, r, m) && has_frame(m)) keep_margins(data, m);
}

gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer user) {
  auto& data = *static_cast<Win32WindowState*>(user);
  GtkWindow* win = GTK_WINDOW(widget);
  RECT r;
  Margins m;
  if (!current_rect(win, r, m)) return FALSE;
  if (normal_frame(win) && has_frame(m)) keep_margins(data, m);
  if (!is_maximized(win) && !is_iconified(win) && !is_fullscreen_state(win)) {
    data.normal_before = data.normal_known ? data.normal : r;
    data.normal = r;
    data.normal_known = true;
  }
  return FALSE;
}

gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer user) {
  auto& data = *static_cast<Win32WindowState*>(user);
  const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (maximized && !data.maximized && data.normal_known) {
    // The configure event of the maximised size can arrive before the state
    // change; it must not become the normal rectangle.
    RECT r;
    Margins m;
    if (current_rect(GTK_WINDOW(widget), r, m) && r.left == data.normal.left && r.top == data.normal.top &&
        r.right == data.normal.right && r.bottom == data.normal.bottom) {
      data.normal = data.normal_before;
    }
  }
  data.maximized = maximized;
  return FALSE;
}

// From now on the record follows the window's configure and state events;
// until the first of them, the window as it is now is its normal state.
void start_tracking(GtkWindow* win, Win32WindowState& data) {
  g_signal_connect(win, "configure-event", G_CALLBACK(on_configure), &data);
  g_signal_connect(win, "window-state-event", G_CALLBACK(on_window_state), &data);
  data.maximized = is_maximized(win);
  RECT r;
  Margins m;
  if (current_rect(win, r, m)) {
    data.normal = data.normal_before = r;
    data.normal_known = true;
    if (normal_frame(win) && has_frame(m)) keep_margins(data, m);
  }
}

// The window's record, made on first use; the window owns it.
Win32WindowState& data_of(GtkWindow* win) {
  LUMAROC_ASSERT_UI_THREAD();
  if (auto* data = static_cast<Win32WindowState*>(g_object_get_data(G_OBJECT(win), kDataKey))) return *data;
  auto owned = std::make_unique<Win32WindowState>();
  Win32WindowState* data = owned.get();
  g_object_set_data_full(G_OBJECT(win), kDataKey, owned.release(),
                         [](gpointer p) { std::unique_ptr<Win32WindowState>(static_cast<Win32WindowState*>(p)); });
  start_tracking(win, *data);
  return *data;
}

// The style words a window of this kind would have been created with.
void initial_style(GtkWindow* win, Win32WindowState& data) {
  if (gtk_window_get_decorated(win)) {
    data.style = WS_OVERLAPPEDWINDOW;
    if (!gtk_window_get_resizable(win)) data.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    data.ex_style = WS_EX_WINDOWEDGE | WS_EX_APPWINDOW;
  } else {
    data.style = WS_POPUP;
    data.ex_style = 0;
  }
  data.style_known = true;
}

// The stored style word with its live bits read from the window now.
DWORD style_word(GtkWindow* win, Win32WindowState& data) {
  if (!data.style_known) initial_style(win, data);
  DWORD live = 0;
  if (gtk_widget_get_visible(GTK_WIDGET(win))) live |= WS_VISIBLE;
  if (is_maximized(win)) live |= WS_MAXIMIZE;
  if (is_iconified(win)) live |= WS_MINIMIZE;
  return (data.style & ~kLiveStyleBits) | live;
}

// `settled`: no geometry request of ours is on its way, so the frame seen
// now is the window's normal one and gives its margins.
void apply_frame(GtkWindow* win, Win32WindowState& data, bool settled = true) {
  const bool framed = (data.style & kFrameBits) != 0;
  if (framed == static_cast<bool>(gtk_window_get_decorated(win))) return;
  if (!framed && settled) remember_margins(win, data);
  gtk_window_set_decorated(win, framed);
}

// Sends a pending move/resize to the window manager now, so that requests
// that GDK sends at once (maximise, raise) reach it after the geometry.
void flush_geometry(GtkWindow* win) {
  gtk_container_check_resize(GTK_CONTAINER(win));
  gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(win)));
}

// Moves and sizes the outer rectangle (frame included) as the style word
// wants the frame, and applies a frame change that the word still waits
// for in the order that keeps the screen covered: a frame that comes back
// is added before the window shrinks; a frame that goes is removed after
// the window has grown. Under static gravity the window manager keeps the
// client where it is when the frame changes, and a position names the
// client's corner, so the client goes straight to where it will be without
// the frame. A mapped window gets position and size in one request, so no
// state between the two is ever drawn.
void place(GtkWindow* win, Win32WindowState& data, const RECT* pos, const RECT* size) {
  if (gtk_window_get_gravity(win) != GDK_GRAVITY_STATIC) {
    gtk_window_set_gravity(win, GDK_GRAVITY_STATIC);
    flush_geometry(win);  // the hint reaches the window manager before the request
  }
  const bool framed = (data.style & kFrameBits) != 0;
  if (framed) apply_frame(win, data);
  else if (gtk_window_get_decorated(win)) remember_margins(win, data);  // before the frame moves
  const Margins m = framed && data.margins_known ? data.margins : Margins{};
  const int x = pos != nullptr ? static_cast<int>(pos->left) + m.left : 0;
  const int y = pos != nullptr ? static_cast<int>(pos->top) + m.top : 0;
  const int w = size != nullptr ? std::max(1, static_cast<int>(size->right - size->left) - m.left - m.right) : 0;
  const int h = size != nullptr ? std::max(1, static_cast<int>(size->bottom - size->top) - m.top - m.bottom) : 0;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
  if (gdk != nullptr && gtk_widget_get_mapped(GTK_WIDGET(win))) {
    if (pos != nullptr && size != nullptr) gdk_window_move_resize(gdk, x, y, w, h);
  }
  // GTK's own record of the geometry, so that its next request (after any
  // resize queued inside) asks for the same; on a mapped window these
  // repeat what the window system already has.
  if (pos != nullptr) gtk_window_move(win, x, y);
  if (size != nullptr) gtk_window_resize(win, w, h);
  flush_geometry(win);
  apply_frame(win, data, false);
}

// The normal rectangle, taken from the window as it is now (or from what
// GTK asked for, before it is mapped) when no event has given one yet.
void ensure_normal(GtkWindow* win, Win32WindowState& data) {
  if (data.normal_known) return;
  RECT r;
  Margins m;
  if (!current_rect(win, r, m)) {
    int x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(win, &x, &y);
    gtk_window_get_size(win, &w, &h);
    r = {x, y, x + w, y + h};
  }
  data.normal = data.normal_before = r;
  data.normal_known = true;
}

UINT show_command(GtkWindow* win) {
  if (!gtk_widget_get_visible(GTK_WIDGET(win))) return SW_HIDE;
  if (is_iconified(win)) return SW_SHOWMINIMIZED;
  if (is_maximized(win)) return SW_SHOWMAXIMIZED;
  return SW_SHOWNORMAL;
}

void apply_show_command(GtkWindow* win, UINT show_cmd) {
  switch (show_cmd) {
    case SW_HIDE:
      gtk_widget_hide(GTK_WIDGET(win));
      break;
    case SW_SHOWMAXIMIZED:
      gtk_widget_show(GTK_WIDGET(win));
      gtk_window_maximize(win);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      gtk_widget_show(GTK_WIDGET(win));
      gtk_window_iconify(win);
      break;
    default:
      gtk_widget_show(GTK_WIDGET(win));
      if (is_iconified(win)) gtk_window_deiconify(win);
      break;
  }
}

// SetWindowPos's SWP_SHOWWINDOW (with or without SWP_NOACTIVATE) and
// SWP_HIDEWINDOW.
void apply_visibility(GtkWindow* win, UINT flags) {
  if ((flags & SWP_SHOWWINDOW) != 0) {
    gtk_widget_show(GTK_WIDGET(win));
    if ((flags & SWP_NOACTIVATE) == 0) gtk_window_present(win);
  } else if ((flags & SWP_HIDEWINDOW) != 0) {
    gtk_widget_hide(GTK_WIDGET(win));
  }
}

// SetWindowPos's stacking: HWND_BOTTOM ((HWND)1) lowers the window; HWND_TOP
// (null) and a window to stack below both raise it, since X11 offers no
// portable "below this window" for toplevels.
void apply_stacking(GdkWindow* gdk, HWND insert_after) {
  if (insert_after == reinterpret_cast<HWND>(1)) {
    gdk_window_lower(gdk);
  } else {
    gdk_window_raise(gdk);
  }
}

// T{} (the calls' failure value) when the UI thread has ended.
template <class T, class F>
T on_ui(F&& f) {
  T result{};
  run_on_ui_thread([&] { result = f(); });
  return result;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  return on_ui<LONG_PTR>([&]() -> LONG_PTR {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr) return 0;
    Win32WindowState& data = data_of(win);
    const DWORD style = style_word(win, data);
    if (index == GWL_STYLE) return static_cast<LONG>(style);
    if (index == GWL_EXSTYLE) return static_cast<LONG>(data.ex_style);
    return 0;
  });
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return on_ui<LONG_PTR>([&]() -> LONG_PTR {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr) return 0;
    Win32WindowState& data = data_of(win);
    const DWORD old_style = style_word(win, data);
    const auto word = static_cast<DWORD>(value);
    if (index == GWL_STYLE) {
      data.style = word;
      // A removed frame waits for the geometry change that follows (see
      // place), as a frame change waits for SetWindowPos on Windows.
      if ((word & kFrameBits) != 0) apply_frame(win, data);
      return static_cast<LONG>(old_style);
    }
    if (index == GWL_EXSTYLE) {
      const DWORD old = data.ex_style;
      data.ex_style = word;
      return static_cast<LONG>(old);
    }
    return 0;
  });
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  return on_ui<BOOL>([&]() -> BOOL {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr || placement == nullptr) return FALSE;
    Win32WindowState& data = data_of(win);
    ensure_normal(win, data);
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = show_command(win);
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = data.normal;
    return TRUE;
  });
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  return on_ui<BOOL>([&]() -> BOOL {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr || placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
    Win32WindowState& data = data_of(win);
    const RECT& normal = placement->rcNormalPosition;
    data.normal = data.normal_before = normal;
    data.normal_known = true;
    if (is_maximized(win)) gtk_window_unmaximize(win);
    if (is_fullscreen_state(win)) gtk_window_unfullscreen(win);
    place(win, data, &normal, &normal);
    apply_show_command(win, placement->showCmd);
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(win)));
    return TRUE;
  });
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  return on_ui<HMONITOR>([&]() -> HMONITOR {
    GtkWindow* win = window_of(hwnd);
    GdkDisplay* display = win != nullptr ? gtk_widget_get_display(GTK_WIDGET(win)) : gdk_display_get_default();
    if (display == nullptr) return nullptr;
    GdkWindow* gdk = win != nullptr ? gtk_widget_get_window(GTK_WIDGET(win)) : nullptr;
    if (gdk != nullptr) return gdk_display_get_monitor_at_window(display, gdk);
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return primary != nullptr ? primary : gdk_display_get_monitor(display, 0);
  });
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  return on_ui<BOOL>([&]() -> BOOL {
    if (monitor == nullptr || info == nullptr || info->cbSize < sizeof(MONITORINFO) || !GDK_IS_MONITOR(monitor)) {
      return FALSE;
    }
    auto* mon = GDK_MONITOR(monitor);
    GdkRectangle g, w;
    gdk_monitor_get_geometry(mon, &g);
    gdk_monitor_get_workarea(mon, &w);
    info->rcMonitor = {g.x, g.y, g.x + g.width, g.y + g.height};
    info->rcWork = {w.x, w.y, w.x + w.width, w.y + w.height};
    info->dwFlags = gdk_monitor_is_primary(mon) ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
  });
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  return on_ui<BOOL>([&]() -> BOOL {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr) return FALSE;
    Win32WindowState& data = data_of(win);
    style_word(win, data);
    const bool move = (flags & SWP_NOMOVE) == 0;
    const bool size = (flags & SWP_NOSIZE) == 0;
    if (move || size) {
      if (is_maximized(win)) gtk_window_unmaximize(win);
      if (is_fullscreen_state(win)) gtk_window_unfullscreen(win);
      const RECT rect{x, y, x + cx, y + cy};
      place(win, data, move ? &rect : nullptr, size ? &rect : nullptr);
    } else if ((flags & SWP_FRAMECHANGED) != 0) {
      apply_frame(win, data);
    }
    apply_visibility(win, flags);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
    if ((flags & SWP_NOZORDER) == 0 && gdk != nullptr) apply_stacking(gdk, insert_after);
    if ((flags & SWP_NOREDRAW) == 0) gtk_widget_queue_draw(GTK_WIDGET(win));
    if (gdk != nullptr) gdk_display_flush(gdk_window_get_display(gdk));
    return TRUE;
  });
}

BOOL UpdateWindow(HWND hwnd) {
  return on_ui<BOOL>([&]() -> BOOL {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr) return FALSE;
    gtk_widget_queue_draw(GTK_WIDGET(win));
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win))) {
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gdk_window_process_updates(gdk, TRUE);
      G_GNUC_END_IGNORE_DEPRECATIONS
      gdk_display_flush(gdk_window_get_display(gdk));
    }
    return TRUE;
  });
}

HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, LPCVOID value, DWORD size) {
  return on_ui<HRESULT>([&]() -> HRESULT {
    GtkWindow* win = window_of(hwnd);
    if (win == nullptr) return E_HANDLE;
    if (value == nullptr || size != sizeof(DWORD)) return E_INVALIDARG;
    DWORD word = 0;
    std::memcpy(&word, value, sizeof word);
    data_of(win);
    switch (attribute) {
      case DWMWA_USE_IMMERSIVE_DARK_MODE: {
        // Window managers read the frame's theme variant from this property.
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win));
#ifdef GDK_WINDOWING_X11
        if (gdk != nullptr && GDK_IS_X11_WINDOW(gdk)) {
          gdk_x11_window_set_theme_variant(gdk, word != 0 ? const_cast<char*>("dark") : nullptr);
        }
#endif
        return S_OK;
      }
      case DWMWA_BORDER_COLOR:
        // X11 frames have no border colour of their own to set.
        return S_OK;
      default:
        return E_INVALIDARG;
    }
  });
}

}  // namespace lumaroc::platform
