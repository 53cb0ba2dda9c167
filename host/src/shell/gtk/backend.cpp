// The GTK 3 + WebKitGTK backend: event loop, the configured windows with
// their web views, the private scheme and the script bridge's message
// handler; the rest is BackendCore's.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui_thread.h"
#include "server/origin.h"
#include "shell/api/app.h"
#include "shell/backend/backend_core.h"
#include "shell/backend/window_list.h"
#include "shell/bridge/message.h"
#include "shell/bridge/scripts.h"
#include "shell/bridge/token.h"
#include "shell/gtk/engine_style.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/view_backdrop.h"
#include "shell/gtk/window_record.h"

namespace lumaroc::shell {
namespace gtk {
namespace {

using nlohmann::json;
using ScriptReplyPtr = RefPtr<WebKitScriptMessageReply, webkit_script_message_reply_ref,
                              webkit_script_message_reply_unref>;
using UserScriptPtr = RefPtr<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>;

// Pending replies of bridge calls, by call number. Lives on the UI thread;
// answers from other threads reach it through the UI queue.
class ReplySink {
 public:
  // Both references outlast the signal that brought the call: the reply is sent later, and the
  // context is needed then to build the answer's value.
  struct Pending {
    ScriptReplyPtr reply;
    GObjectPtr<JSCContext> context;
  };

  // Numbers start at 1 and are not reused, so a late answer cannot land on a newer call.
  std::uint64_t add(Pending pending) {
    LUMAROC_ASSERT_UI_THREAD();
    pending_.emplace(next_, std::move(pending));
    return next_++;
  }

  // The first answer wins: it erases the entry, so a second answer to the same id finds nothing
  // and is ignored.
  void answer(std::uint64_t id, const CommandResult& result) {
    LUMAROC_ASSERT_UI_THREAD();
    const auto it = pending_.find(id);
    if (it == pending_.end()) return;
    const std::string text = bridge::answer_text(result);
    // The page receives the answer as one JavaScript string holding JSON text, not as an object;
    // its script has to parse it.
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(it->second.context.get(), text.c_str()));
    webkit_script_message_reply_return_value(it->second.reply.get(), value.get());
    pending_.erase(it);
  }

 private:
  std::map<std::uint64_t, Pending> pending_;
  std::uint64_t next_ = 1;
};

// Implements three roles for one BackendCore: the core drives open(), create_window(), loop() and
// close() as run steps and calls the primitives for native work, while the signal handlers below
// pass page and window events back into the core. Window records stay in `windows_` after their
// windows are gone, which keeps the raw record pointers held by signals and by `managers_` valid.
class GtkBackend final : public App::Backend,
                         public BackendCore::BackendPrimitives,
                         public BackendCore::RunSteps {
 public:
  GtkBackend() : core_(*this), sink_(std::make_shared<ReplySink>()) {}

  ~GtkBackend() override {
    // Order matters: with the UI thread ended first, a worker that finishes during the join has
    // its post refused instead of queuing a closure for a backend that is going away.
    platform::end_ui_thread();
    core_.stop_workers();  // their late answers are refused by the ended UI thread
  }

  Result<int> run(App& app, const std::function<void(RunEvent)>& on_event) override {
    return core_.run(app, on_event, *this);
  }

  // --- BackendCore::RunSteps ----------------------------------------------
  Status open(App& app) override {
    // Comes first because the core is given a closure that posts to this thread, and the methods
    // below assert that they run on it.
    platform::claim_ui_thread();
    // Borrowed from the application's context, not copied: `app` must outlive every use of these
    // members. The core gets its own string of the origin.
    config_ = app.context().config;
    resolve_ = &app.context().resolve;
    origin_ = config_->content_origin;
    core_.start(
        app, [](std::function<void()> closure) { return platform::post_to_ui_thread(std::move(closure)); },
        std::string(origin_));

    // The identifier names the window (X11 WM_CLASS, Wayland app id), so the
    // desktop matches it to the installed desktop entry and icon.
    // (gtk_init derives the class from the name with a capital first
    // letter, so the class is set after it.)
    const std::string id(config_->identifier);
    g_set_prgname(id.c_str());
    g_set_application_name(std::string(config_->product_name).c_str());
    // Unlike gtk_init, the check variant returns when there is no display, so the failure reaches
    // the caller as an error instead of ending the process.
    if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open display"};
    gdk_set_program_class(id.c_str());
    return prepare_web_context();
  }

  // Blocks until quit() ends the main loop; the exit code is 0 however the loop came to end.
  int loop() override {
    gtk_main();
    return 0;
  }

  void close() override { platform::end_ui_thread(); }

  // --- BackendCore::BackendPrimitives -------------------------------------
  BackendWindow* window(std::string_view label) override {
    LUMAROC_ASSERT_UI_THREAD();
    return windows_.find(label);
  }

  std::vector<std::string> window_labels() override {
    LUMAROC_ASSERT_UI_THREAD();
    return windows_.open_labels();
  }

  // Fire and forget: no callback is given, so the script's result and any exception it throws are
  // dropped. A label without an open window is ignored. The -1 means the text ends at its NUL.
  void run_script(const std::string& label, const std::string& script) override {
    LUMAROC_ASSERT_UI_THREAD();
    WindowRecord* record = windows_.find(label);
    if (record == nullptr) return;
    webkit_web_view_evaluate_javascript(record->web_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
  }

  // Maps a folder name to GLib's path and appends the parts of `below`: base "/home/u/.config"
  // with {"a", "b"} gives "/home/u/.config/a/b". The path is only composed, neither created nor
  // checked for existence. An unknown name, or a folder GLib does not know, gives nullopt.
  std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below) const override {
    auto join = [below](const char* base) -> std::optional<std::string> {
      if (base == nullptr) return std::nullopt;
      std::string path(base);
      for (const std::string& part : below) path += "/" + part;
      return path;
    };
    // The strings these GLib getters return belong to GLib and must not be freed, unlike the two
    // in the "executable" branch, which GCharPtr owns.
    if (name == "home") return join(g_get_home_dir());
    if (name == "config") return join(g_get_user_config_dir());
    // Both names lead to the same per-user data directory here.
    if (name == "data" || name == "localData") return join(g_get_user_data_dir());
    if (name == "cache") return join(g_get_user_cache_dir());
    if (name == "temp") return join(g_get_tmp_dir());
    if (name == "runtime") return join(g_get_user_runtime_dir());
    // Answers the directory that holds the running binary, not the binary's own path.
    if (name == "executable") {
      GCharPtr exe(g_file_read_link("/proc/self/exe", nullptr));
      if (exe.get() == nullptr) return std::nullopt;
      GCharPtr dir(g_path_get_dirname(exe.get()));
      return join(dir.get());
    }
    static const std::map<std::string_view, GUserDirectory> kSpecial = {
        {"desktop", G_USER_DIRECTORY_DESKTOP},   {"document", G_USER_DIRECTORY_DOCUMENTS},
        {"download", G_USER_DIRECTORY_DOWNLOAD}, {"audio", G_USER_DIRECTORY_MUSIC},
        {"picture", G_USER_DIRECTORY_PICTURES},  {"public", G_USER_DIRECTORY_PUBLIC_SHARE},
        {"template", G_USER_DIRECTORY_TEMPLATES}, {"video", G_USER_DIRECTORY_VIDEOS}};
    // GLib returns null for a special directory the user has not configured; join turns that into
    // nullopt.
    if (const auto it = kSpecial.find(name); it != kSpecial.end()) return join(g_get_user_special_dir(it->second));
    return std::nullopt;
  }

  // Drops the raw widget pointers but keeps the record in the list. Code that may run afterwards,
  // such as on_bridge_message, has to test them for null.
  void release_window(const std::string& label) override {
    LUMAROC_ASSERT_UI_THREAD();
    if (WindowRecord* record = windows_.find(label)) {
      record->window = nullptr;
      record->web_view = nullptr;
    }
  }

  // Makes gtk_main() in loop() return.
  void quit() override { gtk_main_quit(); }

  // GLib's debug level, domain "lumaroc": shown only when G_MESSAGES_DEBUG
  // names the domain (on standard output, as GLib writes debug lines).
  void note_refused_message(std::optional<std::string_view> page, std::string_view reason) override {
    // A string_view need not end in NUL, so both texts are printed with an explicit length through
    // %.*s.
    const std::string_view from = page ? *page : std::string_view("(no page)");
    g_log("lumaroc", G_LOG_LEVEL_DEBUG, "bridge: refused a message from %.*s: %.*s", static_cast<int>(from.size()),
          from.data(), static_cast<int>(reason.size()), reason.data());
  }

 private:
  // Configures the default web context, which make_web_view() names for each view, so it has to
  // run before the first window is created.
  Status prepare_web_context() {
    WebKitWebContext* context = webkit_web_context_get_default();
    if (origin_.starts_with(server::kScheme)) {
      const std::string scheme(server::kScheme);
      // `this` is handed over without a destroy notifier: the backend has to exist for as long as
      // the context can ask for pages of the scheme.
      webkit_web_context_register_uri_scheme(context, scheme.c_str(), &GtkBackend::on_scheme_request, this, nullptr);
      WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
      // A custom scheme has neither property by default. Registered as secure, its resources do
      // not count as mixed content; registered as CORS-enabled, it can be the target of
      // cross-origin requests.
      webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
      webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
    // Nothing may leave the machine: every network request of the web view
    // goes to a proxy on a closed loopback port, except (development
    // builds) the loopback development server itself.
    const char* ignore_dev[] = {"127.0.0.1", nullptr};
    const bool dev = !origin_.starts_with(server::kScheme);
    WebKitNetworkProxySettings* proxy =
        webkit_network_proxy_settings_new("http://127.0.0.1:9", dev ? ignore_dev : nullptr);
    webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(context),
                                                           WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    webkit_network_proxy_settings_free(proxy);
    return {};
  }

  // Builds one window in a fixed order: scripts into the manager, then the view, its signals, the
  // load, and only then the GTK window around it. The record enters `windows_` near the end, so
  // lookups by label find nothing before that.
  Status create_window(const WindowConfig& c) override {
    auto record = std::make_unique<WindowRecord>();
    record->label = c.label;
    // Only the address is kept, so the configuration must outlive the record.
    record->config = &c;

    // The web view first, and its start page loading before the window is
    // built: the web process starts while GTK builds and shows the window,
    // not after. The root page then finishes while the window is still
    // coming up, and the engine starts its redirect some 5 ms later than it
    // would once the window is shown (from file:// as well), but the home
    // page paints as soon as with the load after the window.
    GObjectPtr<WebKitUserContentManager> manager =
        GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    // Style and scripts go in before the view starts loading, so that the first document already
    // gets them.
    add_engine_style(manager.get());
    if (config_->with_global_shell) add_bridge(manager.get());
    record->web_view = make_web_view(manager.get(), c);
    if (record->web_view == nullptr) {
      return Error{"could not create the web view of window " + std::string(c.label)};
    }
    // Ours until the window's box holds it.
    const auto view_ref = GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(record->web_view)));
    install_backdrop(record->web_view);
    // Stays valid after the record moves into `windows_`: the list owns pointers, so neither the
    // move nor later growth changes the record's address.
    WindowRecord* raw = record.get();
    // A bridge message names only its manager, and this map leads back to the window. The
    // reference kept beside it stops a freed manager's address from being reused for another while
    // it is still a key.
    managers_.emplace(manager.get(), raw);
    managers_keep_.push_back(manager);
    // Connected before the load starts; otherwise the first navigation decision and the first
    // commit could pass unseen.
    connect_view_signals(*raw, manager.get());
    webkit_web_view_load_uri(raw->web_view, core_.start_address(c.url).c_str());

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    record->window = GTK_WINDOW(widget);
    configure_window(record->window, c);
    record->keys = std::make_unique<ReaderKeys>(record->window, record->web_view);
    gtk_container_add(GTK_CONTAINER(widget), record->keys->box());
    connect_window_signals(*raw);
    // Shared with commands on other threads, hence the atomic in shared ownership: it can be read
    // even when the record is not at hand.
    record->handle = std::make_shared<std::atomic<void*>>(record->window);
    windows_.add(std::move(record));

    if (c.visible) gtk_widget_show_all(widget);
    // Presenting a hidden window would show it, so `focus` alone is not enough.
    if (c.visible && c.focus) gtk_window_present(raw->window);
    return {};
  }

  // Title, size, place, decorations and icon of a new window, as configured.
  void configure_window(GtkWindow* window, const WindowConfig& c) {
    gtk_window_set_title(window, std::string(c.title).c_str());
    gtk_window_set_default_size(window, static_cast<int>(c.inner_size.width), static_cast<int>(c.inner_size.height));
    // GTK reads just the fields whose flags are set in `hints`, so an unset limit may stay zero.
    // Fractions are cut off: a minimum width of 640.9 becomes 640.
    GdkGeometry geometry{};
    int hints = 0;
    if (c.min_inner_size) {
      geometry.min_width = static_cast<int>(c.min_inner_size->width);
      geometry.min_height = static_cast<int>(c.min_inner_size->height);
      hints |= GDK_HINT_MIN_SIZE;
    }
    if (c.max_inner_size) {
      geometry.max_width = static_cast<int>(c.max_inner_size->width);
      geometry.max_height = static_cast<int>(c.max_inner_size->height);
      hints |= GDK_HINT_MAX_SIZE;
    }
    if (hints != 0) gtk_window_set_geometry_hints(window, nullptr, &geometry, GdkWindowHints(hints));
    // Centring wins over a configured place, and a place needs both coordinates: with `x` alone
    // the window manager chooses.
    if (c.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    else if (c.x && c.y) gtk_window_move(window, static_cast<int>(*c.x), static_cast<int>(*c.y));
    gtk_window_set_resizable(window, c.resizable);
    gtk_window_set_decorated(window, c.decorations);
    gtk_window_set_deletable(window, c.closable);
    gtk_window_set_keep_above(window, c.always_on_top);
    gtk_window_set_keep_below(window, c.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, c.skip_taskbar);
    gtk_window_set_accept_focus(window, c.focusable);
    if (c.visible_on_all_workspaces) gtk_window_stick(window);
    if (c.maximized) gtk_window_maximize(window);
    if (c.fullscreen) gtk_window_fullscreen(window);
    if (const WindowIcon& icon = config_->icon; !icon.rgba.empty()) {
      // The pixels are not copied: `icon.rgba` must stay alive and unchanged for as long as the
      // pixbuf is used. Rows are packed at four bytes a pixel, so a 32 pixel wide icon has a
      // stride of 128.
      GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
      GObjectPtr<GdkPixbuf> pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
          bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
      // The pixbuf holds its own reference to the bytes, so this one can go.
      g_bytes_unref(bytes);
      gtk_window_set_icon(window, pixbuf.get());
    }
  }

  // A web view on the default context with `manager`'s scripts; null when
  // WebKit cannot make one.
  WebKitWebView* make_web_view(WebKitUserContentManager* manager, const WindowConfig& c) {
    GObjectPtr<WebKitSettings> settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_javascript(settings.get(), !c.javascript_disabled);
#ifdef LUMAROC_DEV_TOOLS
    webkit_settings_set_enable_developer_extras(settings.get(), TRUE);
#endif
    // The content manager can be set only at construction, hence g_object_new with properties. The
    // new view has a floating reference, which create_window() sinks.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, "settings",
                                              settings.get(), "web-context", webkit_web_context_get_default(),
                                              nullptr));
    return view != nullptr ? WEBKIT_WEB_VIEW(view) : nullptr;
  }

  void connect_view_signals(WindowRecord& record, WebKitUserContentManager* manager) {
    g_signal_connect(record.web_view, "decide-policy", G_CALLBACK(&GtkBackend::on_decide_policy), this);
    g_signal_connect(record.web_view, "load-changed", G_CALLBACK(&GtkBackend::on_load_changed), this);
    // The same condition under which create_window() calls add_bridge(). The signal's detail is
    // the handler name, so messages for other handlers do not arrive here.
    if (config_->with_global_shell) {
      const std::string signal = "script-message-with-reply-received::" + std::string(bridge::kHandlerName);
      g_signal_connect(manager, signal.c_str(), G_CALLBACK(&GtkBackend::on_bridge_message), this);
    }
  }

  void connect_window_signals(WindowRecord& record) {
    // This handler gets the record itself, the others the backend. That works because records are
    // not removed from the list while the backend lives.
    g_signal_connect(record.window, "window-state-event", G_CALLBACK(&GtkBackend::on_window_state), &record);
    g_signal_connect(record.window, "destroy", G_CALLBACK(&GtkBackend::on_destroy), this);
  }

  // Puts the page interface, with this process's token in it, into documents of the application's
  // origin and opens the message handler it posts to.
  void add_bridge(WebKitUserContentManager* manager) {
    const std::string api = bridge::shell_api_script(core_.token());
    // Script URL patterns name scheme and host; a port would not match.
    std::string host_origin(origin_);
    if (const auto colon = host_origin.rfind(':'); colon != std::string::npos && colon > host_origin.find("://")) {
      host_origin.resize(colon);
    }
    const std::string pattern = host_origin + "/*";
    const char* allow[] = {pattern.c_str(), nullptr};
    // The order counts: the log script extends the object that the first one defines. Both run in
    // the top frame only, before the page's own scripts.
    for (const std::string& source : {api, std::string(bridge::kLogAddonScript)}) {
      UserScriptPtr script = UserScriptPtr::adopt(webkit_user_script_new(
          source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow,
          nullptr));
      webkit_user_content_manager_add_script(manager, script.get());
    }
    const std::string name(bridge::kHandlerName);
    // A null world name means the page's own script world, where the injected scripts run too.
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
  }

  // A reply channel to pending call `id`, answered on the UI thread.
  Reply make_reply(std::uint64_t id) {
    // Held weakly, so an answer that comes after the backend is gone is dropped and does not keep
    // the sink alive.
    std::weak_ptr<ReplySink> sink = sink_;
    return core_.reply_on_ui([sink, id](const CommandResult& result) {
      if (auto s = sink.lock()) s->answer(id, result);
    });
  }

  // --- signal handlers ----------------------------------------------------
  static gboolean on_bridge_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    // Stored before the call is handed on, because the reply channel needs the id. WebKit lends
    // both objects for the duration of the signal only, so references are taken.
    const std::uint64_t id = self->sink_->add(
        {ScriptReplyPtr::ref(reply), GObjectPtr<JSCContext>::ref(jsc_value_get_context(message))});
    const auto it = self->managers_.find(manager);
    // A manager without a window gives an empty label and no page address; the core receives the
    // message even so.
    const WindowRecord* window = it != self->managers_.end() ? it->second : nullptr;
    std::optional<std::string_view> page;
    if (window != nullptr && window->web_view != nullptr) {
      // A view of WebKit's own string, not a copy, so it is good only for the handling of this
      // message.
      if (const char* uri = webkit_web_view_get_uri(window->web_view)) page = uri;
    }
    // Decoding is passed as a closure, so the core can look at the label and page first. It
    // captures locals by reference and must not be kept beyond this call.
    self->core_.receive_bridge_message(
        window != nullptr ? window->label : std::string(), page,
        [&] {
          // A message that is not an object becomes an empty text, which is not valid JSON, so it
          // fails in the decoder like any malformed call.
          GCharPtr text(jsc_value_is_object(message) ? jsc_value_to_json(message, 0) : nullptr);
          return bridge::decode_call_text(text.get() != nullptr ? text.get() : "", self->core_.token());
        },
        self->make_reply(id));
    // Tells WebKit that the reply is taken care of, even if the answer comes later through the
    // sink.
    return TRUE;
  }

  // Answers one request for the private scheme. The resolver runs right here on the UI thread, so
  // a slow one holds up the windows.
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    ContentAnswer answer = (*self->resolve_)(webkit_uri_scheme_request_get_uri(request));
    auto body = std::make_unique<std::vector<std::uint8_t>>(std::move(answer.body));
    // Size and address are read before `body.release()` below: arguments have no fixed order of
    // evaluation, and after the release `body` is null.
    const gsize size = body->size();
    const void* bytes_data = body->data();
    // Wraps the vector without copying it. Ownership passes to the GBytes, whose free function
    // deletes the vector once the last reference, in the end the stream's, is dropped.
    GBytes* bytes = g_bytes_new_with_free_func(
        bytes_data, size,
        [](gpointer p) { std::unique_ptr<std::vector<std::uint8_t>> reclaimed(static_cast<std::vector<std::uint8_t>*>(p)); },
        body.release());
    GObjectPtr<GInputStream> stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    GObjectPtr<WebKitURISchemeResponse> response =
        GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Appending keeps repeated header names as separate entries, where replacing would leave only
    // the last.
    for (const auto& [name, value] : answer.headers) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
      // The response has a content type of its own besides the headers, so this one is set in both
      // places. Header names are matched without regard to case.
      if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
        webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
      }
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    // A link or script that asks for a new window gets none. TRUE tells WebKit that the decision
    // has been made here.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // Response decisions stay with WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A null address must not reach string_view, whose constructor would read through it; the core
    // judges an empty one instead.
    const std::string_view address = uri != nullptr ? uri : "";
    if (self->core_.may_navigate(address)) return FALSE;  // default: use
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    // At the commit the new document replaces the old one. Earlier events would be too soon, as
    // the old page is still there and the load may yet fail. A reload commits as well.
    if (event != WEBKIT_LOAD_COMMITTED) return;
    for (const auto& w : self->windows_) {
      if (w->web_view == view) self->core_.page_changed(w->label);
    }
  }

  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    // The event carries the complete set of state bits, not just the changed ones, so a plain
    // assignment keeps the record current. FALSE lets other handlers see the event.
    static_cast<WindowRecord*>(data)->state = event->new_window_state;
    return FALSE;
  }

  static void on_destroy(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    // Finds the record by its widget. Records released earlier hold null and cannot match, and the
    // list keeps its records, so the core may release this one during the loop.
    for (const auto& w : self->windows_) {
      if (GTK_WIDGET(w->window) == widget) self->core_.window_destroyed(w->label);
    }
  }

  // Declared first and therefore destroyed last, after the windows, the maps and the sink.
  BackendCore core_;
  const AppConfig* config_ = nullptr;
  const Resolver* resolve_ = nullptr;
  std::string_view origin_;
  // The only strong owner; reply channels hold weak pointers to it.
  std::shared_ptr<ReplySink> sink_;
  WindowList<WindowRecord> windows_;
  // Raw pointers on both sides: `managers_keep_` keeps the keys alive and `windows_` the records.
  std::map<WebKitUserContentManager*, WindowRecord*> managers_;
  std::vector<GObjectPtr<WebKitUserContentManager>> managers_keep_;
};

}  // namespace
}  // namespace gtk

// Starts nothing yet: GTK is initialised in open(), so a missing display shows up there and not
// here.
std::unique_ptr<App::Backend> make_backend() { return std::make_unique<gtk::GtkBackend>(); }

}  // namespace lumaroc::shell
