// The WebView2 backend: event loop, the configured windows with their web
// views on a WebView2 environment, the private origin answered by the
// application's resolver and the script bridge over web messages; the rest is
// BackendCore's. Needs the WebView2 SDK (cmake/win32/webview2.cmake).
#include "shell/win32/webview2_backend.h"

#include <shlwapi.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/background.h"
#include "server/origin.h"
#include "shell/api/app.h"
#include "shell/backend/backend_core.h"
#include "shell/backend/window_list.h"
#include "shell/bridge/message.h"
#include "shell/bridge/placeholder.h"
#include "shell/bridge/scripts.h"
#include "shell/bridge/token.h"
#include "shell/win32/address_map.h"
#include "shell/win32/com_object.h"
#include "shell/win32/hresult_text.h"
#include "shell/win32/known_folders.h"
#include "shell/win32/native_window.h"
#include "shell/win32/runtime_folder.h"
#include "shell/win32/ui_queue.h"
#include "shell/win32/utf16.h"
#include "shell/win32/win32_window.h"

namespace lumaroc::shell {
namespace win32 {

// Runs the application's windows on one UI thread, each with a WebView2 view, and answers that
// view's requests in process. The core drives a run: open prepares the thread, message window and
// queue; the windows follow; windows_created then starts the asynchronous creation of environment
// and controllers and pumps messages until it is done; loop pumps until WM_QUIT. Page requests go
// through answer_request to the resolver, and script calls go through on_web_message to the core,
// whose answers return by way of the UI queue. Completions and replies find their window again by
// label, since it may have closed meanwhile.
extern const std::string_view kBridgeChannelScript;

namespace {

using nlohmann::json;

// The web view's data (local storage among it) lives in the user's local
// application data, below the application identifier.
std::wstring data_directory(std::string_view identifier) {
  // An unknown folder gives an empty path, which system_environment turns into null, so WebView2
  // then picks its own default data folder.
  auto local = known_folder(FOLDERID_LocalAppData);
  if (!local) return {};
  return (std::filesystem::path(*local) / widen(identifier) / L"EBWebView").wstring();
}

// The text that goes with the status in answer_request's responses. A status outside this list
// still gets a non-empty phrase, so 418 is sent as "418 Status".
const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Joins the constructing thread to a single-threaded apartment, which WebView2 requires of its UI
// thread, and leaves it on destruction. The backend must therefore be built, run and destroyed on
// the same thread.
class ComApartment {
 public:
  ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    // CoInitializeEx also succeeds with S_FALSE when the thread is already initialised, and that
    // too needs its matching CoUninitialize. A refusal, such as for a thread in another apartment
    // model, must not be balanced.
    if (ok_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool ok_;
};

// One window with its web view; the window half of the built-ins is
// Win32Window's (hwnd, label, config, handle, the framework's own
// fullscreen).
struct WindowRecord final : Win32Window {
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  // Kept for the window's lifetime: WM_SETICON only lends the handle to the window and does not
  // take ownership.
  IconPtr icon;

  // The record outlives its window: release_window clears hwnd but leaves the record in the list,
  // so a null hwnd is what marks a closed window.
  bool is_open() const { return hwnd != nullptr; }

  // (a) the native window's fill, then (b) the web view's default
  // background; (b) only when (a) succeeded.
  void set_background(const Rgba& color) override {
    if (!platform::set_window_background(hwnd, color).ok()) return;
    // The colour property belongs to a later controller interface, so it is queried for; where the
    // runtime lacks it, only the native fill changes. COREWEBVIEW2_COLOR takes alpha first, unlike
    // Rgba's use elsewhere as red, green, blue.
    if (auto controller2 = controller.query<ICoreWebView2Controller2>()) {
      controller2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{color.a, color.r, color.g, color.b});
    }
  }

  bool has_web_view() override { return static_cast<bool>(controller); }

  // Needs a controller, so ask has_web_view first. Turns the edges of the RECT into origin and
  // size: left 10, top 20, right 810, bottom 620 gives {10, 20, 800, 600}.
  PixelRect web_view_area() override {
    RECT bounds{};
    controller->get_Bounds(&bounds);
    return {double(bounds.left), double(bounds.top), double(bounds.right - bounds.left),
            double(bounds.bottom - bounds.top)};
  }

  // Opens the tools window and does nothing else: a second call does not close it. Needs a live
  // webview, and does nothing when the settings cannot be read or have the tools disabled.
  void toggle_devtools() override {
    ComPtr<ICoreWebView2Settings> settings;
    BOOL enabled = FALSE;
    if (SUCCEEDED(webview->get_Settings(settings.put())) && SUCCEEDED(settings->get_AreDevToolsEnabled(&enabled)) &&
        enabled) {
      webview->OpenDevToolsWindow();
    }
  }
};

// Plays three parts for BackendCore: the backend the application runs, the primitives the core
// calls to reach windows, and the steps of a run. Its state belongs to the UI thread; other
// threads get in only through the queue.
class WebView2Backend final : public App::Backend,
                              public BackendCore::BackendPrimitives,
                              public BackendCore::RunSteps {
 public:
  // The core receives a reference to an object still under construction, so its constructor may
  // keep that reference but must not call through it.
  explicit WebView2Backend(EnvironmentFactory create_environment)
      : core_(*this), create_environment_(std::move(create_environment)) {}

  ~WebView2Backend() override {
    // The order matters. Closing the queue first means a worker finishing late cannot post into a
    // backend being torn down, and the message window goes last because the queue was built on it.
    // The queue is null if open never got as far as making it.
    if (queue_) queue_->close();
    core_.stop_workers();  // their late answers are refused by the closed queue
    if (message_window_ != nullptr) DestroyWindow(message_window_);
  }

  Result<int> run(App& app, const std::function<void(RunEvent)>& on_event) override {
    return core_.run(app, on_event, *this);
  }

  // --- BackendCore::RunSteps ----------------------------------------------
  Status open(App& app) override {
    // Both pointers refer into the application's context, so the application must outlive every
    // request and window of this backend.
    config_ = app.context().config;
    resolve_ = &app.context().resolve;
    // The Windows web view loads the private origin in its http form.
    origin_ = config_->content_origin == server::kSchemeOrigin ? std::string(server::kHttpOrigin)
                                                                : std::string(config_->content_origin);
    if (Status status = start_ui_thread(app); !status) return Error{status.error()};
    // Set in this process's environment before windows_created asks for the WebView2 environment;
    // a value set after that would come too late for the runtime to be chosen by it.
    if (auto folder = fixed_runtime_folder(kShippedInstall, executable_path())) {
      SetEnvironmentVariableW(kBrowserFolderVariable, folder->c_str());
    }
    return {};
  }

  // Creation only starts in the first call and completes through messages, so its outcome is known
  // only after the pump. An immediate failure returns before pumping, as no completion would
  // arrive to end the wait.
  Status windows_created() override {
    if (Status status = create_web_views(); !status) return status;
    return pump_until_web_views_ready();
  }

  int loop() override { return pump_until_quit(); }
  void close() override { queue_->close(); }

  // --- BackendCore::BackendPrimitives -------------------------------------
  BackendWindow* window(std::string_view label) override { return windows_.find(label); }
  std::vector<std::string> window_labels() override { return windows_.open_labels(); }

  // Fire and forget: no completion handler is passed, so the script's result and errors go
  // unreported. A label without a window or web view is ignored.
  void run_script(const std::string& label, const std::string& script) override {
    WindowRecord* record = windows_.find(label);
    if (record == nullptr || !record->webview) return;
    record->webview->ExecuteScript(widen(script).c_str(), nullptr);
  }

  std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below) const override {
    return win32::system_folder(name, below);
  }

  void release_window(const std::string& label) override {
    WindowRecord* w = windows_.find(label);
    if (w == nullptr) return;
    // Close shuts the web view down explicitly, while the references are still held; dropping them
    // alone would leave that to the last reference. Calling this again for the same label is
    // harmless, as every member is then already empty.
    if (w->controller) w->controller->Close();
    w->webview.reset();
    w->controller.reset();
    w->hwnd = nullptr;
  }

  // Posts WM_QUIT to the calling thread's queue, so it must run on the UI thread; pump_until_quit
  // then returns 0.
  void quit() override { PostQuitMessage(0); }

 private:
  // DPI awareness, the window class, and the message window that carries
  // the UI queue; then the core starts on this thread.
  Status start_ui_thread(App& app) {
    instance_ = GetModuleHandleW(nullptr);
    // Must come before the first window is created, as the process's DPI awareness can no longer
    // be changed after that.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (!register_window_class(instance_, &WebView2Backend::window_procedure)) {
      return Error{"cannot register the window class: " + hresult_text(HRESULT_FROM_WIN32(GetLastError()))};
    }
    // A message-only window: it is never shown and gets no broadcasts. Until this call returns,
    // message_window_ is still null, so messages sent during creation take handle's ordinary path,
    // find no record and end in the default procedure.
    message_window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, this);
    if (message_window_ == nullptr) return Error{"cannot create the message window"};
    SetWindowLongPtrW(message_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    queue_ = std::make_shared<UiQueue>(message_window_);
    // The posting function holds its own share of the queue rather than a pointer to this object,
    // so a late post reaches a closed queue, not freed memory.
    std::shared_ptr<UiQueue> queue = queue_;
    // The http form of the private origin is matched as WebView2 reports
    // addresses: scheme and host case-blind, the origin alone included.
    OwnAddressRule is_own;
    // Set only when the pages come from the private origin; with a development server the core is
    // handed an empty rule.
    if (origin_ == server::kHttpOrigin) is_own = [](std::string_view address) { return is_private_address(address); };
    core_.start(
        app, [queue](std::function<void()> closure) { return queue->post(std::move(closure)); }, origin_,
        std::move(is_own));
    return {};
  }

  // The first message pump: the web views' creation completes through it,
  // so it runs until every one is ready or one has failed.
  Status pump_until_web_views_ready() {
    MSG msg;
    // The counter and status are tested before GetMessageW, which blocks: with no views pending
    // the loop ends without waiting for a message that may never come. With two windows the
    // counter goes 2, 1, 0 as the controllers arrive, and a failure ends the loop at any count.
    while (pending_views_ > 0 && web_views_ready_.ok() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return web_views_ready_;
  }

  // The application's message pump, until WM_QUIT; returns its exit code.
  int pump_until_quit() {
    MSG msg;
    for (;;) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      // GetMessageW returns 0 for WM_QUIT, -1 for an error and a positive value otherwise. Testing
      // it as a plain boolean would take -1 for a message and dispatch a stale one.
      if (got <= 0) return got == 0 ? static_cast<int>(msg.wParam) : 0;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // Undoes a start that failed part way: web views are closed before their windows, and the text
  // comes back as the run's error.
  Result<int> fail(const std::string& text) override {
    for (const auto& w : windows_) {
      if (w->controller) w->controller->Close();
      if (w->hwnd != nullptr) {
        // Detaches the window from this object first, so the WM_DESTROY sent by DestroyWindow goes
        // to the default procedure and the core is not told of a window closing.
        SetWindowLongPtrW(w->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(w->hwnd);
        w->hwnd = nullptr;
      }
    }
    return Error{text};
  }

  // Null for a window whose record is not yet added or has been released, so every caller must
  // allow for it.
  WindowRecord* find_window(HWND hwnd) {
    for (const auto& w : windows_) {
      if (w->hwnd == hwnd) return w.get();
    }
    return nullptr;
  }

  Status create_window(const WindowConfig& c) override {
    auto record = std::make_unique<WindowRecord>();
    record->label = c.label;
    // The record points at the caller's configuration, which must stay in place as long as the
    // window: WM_GETMINMAXINFO and prepare_web_view read it later.
    record->config = &c;
    HWND hwnd = win32::create_window(instance_, c, this);
    if (hwnd == nullptr) {
      return Error{"could not create window " + std::string(c.label) + ": " +
                   hresult_text(HRESULT_FROM_WIN32(GetLastError()))};
    }
    record->hwnd = hwnd;
    record->icon = make_icon(config_->icon);
    if (record->icon) {
      SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(record->icon.get()));
      SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(record->icon.get()));
    }
    record->handle = std::make_shared<std::atomic<void*>>(hwnd);
    // From here on messages find the record. Those sent while the window was being created did
    // not, and were handled without one.
    windows_.add(std::move(record));
    return {};
  }

  Status create_web_views() {
    const std::wstring data = data_directory(config_->identifier);
    pending_views_ = 0;
    // Counted before the environment is requested, so that no completion can lower the counter
    // before it is set. Windows already closed are left out, matching the test in the completion
    // below.
    for (const auto& w : windows_) pending_views_ += w->hwnd != nullptr ? 1 : 0;
    const HRESULT hr = create_environment_(
        data, make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
            [this](HRESULT result, ICoreWebView2Environment* environment) -> HRESULT {
              if (FAILED(result) || environment == nullptr) {
                // Failures inside the completion have no caller to return to, so they are stored
                // in web_views_ready_, where the pump sees them; a failure to start at all is
                // returned directly below.
                web_views_ready_ = Error{"cannot create the WebView2 environment: " + hresult_text(result)};
                return S_OK;
              }
              // Kept beyond this callback because create_web_view and, for each answered request,
              // answer_request need it.
              environment_ = environment;
              for (const auto& w : windows_) {
                if (w->hwnd != nullptr) create_web_view(*w);
              }
              return S_OK;
            })
            .get());
    if (FAILED(hr)) return Error{"cannot create the WebView2 environment: " + hresult_text(hr)};
    return {};
  }

  void create_web_view(WindowRecord& w) {
    // The completion captures the label, not the record: it runs later from the message pump and
    // looks the window up afresh.
    const std::string label = w.label;
    environment_->CreateCoreWebView2Controller(
        w.hwnd, make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                    [this, label](HRESULT result, ICoreWebView2Controller* controller) -> HRESULT {
                      WindowRecord* record = windows_.find(label);
                      if (record == nullptr) return S_OK;
                      if (FAILED(result) || controller == nullptr) {
                        web_views_ready_ = Error{"could not create the web view of window " + label + ": " +
                                                  hresult_text(result)};
                        return S_OK;
                      }
                      if (Status status = prepare_web_view(*record, controller); !status) {
                        web_views_ready_ = status;
                        return S_OK;
                      }
                      // Lowered only after full preparation, so the pump's return with success
                      // means each counted view has its handlers and has begun to navigate.
                      --pending_views_;
                      return S_OK;
                    })
                    .get());
  }

  // Navigate comes last on purpose: settings, document scripts and handlers apply to documents
  // loaded after they are set, so navigating earlier could let the first page load without the
  // bridge or the request filter.
  Status prepare_web_view(WindowRecord& w, ICoreWebView2Controller* controller) {
    w.controller = controller;
    if (FAILED(controller->get_CoreWebView2(w.webview.put())) || !w.webview) return Error{"the web view has no core"};
    RECT client{};
    GetClientRect(w.hwnd, &client);
    // A new controller covers no area until it is given bounds; later changes come through
    // WM_SIZE.
    controller->put_Bounds(client);
    apply_settings(w);
    if (config_->with_global_shell) add_bridge_script(w);
    add_request_handlers(w);
    add_page_handlers(w);
    show_window(w.hwnd, *w.config);
    w.webview->Navigate(widen(core_.start_address(w.config->url)).c_str());
    return {};
  }

  void apply_settings(WindowRecord& w) {
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(w.webview->get_Settings(settings.put())) && settings) {
      settings->put_IsScriptEnabled(!w.config->javascript_disabled);
      settings->put_IsZoomControlEnabled(w.config->zoom_hotkeys);
      // The bridge's calls arrive as web messages, so on_web_message would never run with this
      // off.
      settings->put_IsWebMessageEnabled(TRUE);
      settings->put_AreDefaultScriptDialogsEnabled(TRUE);
    }
  }

  // Only documents of our origin get the bridge; the check runs in the page
  // because the injection itself applies to every document.
  void add_bridge_script(WindowRecord& w) {
    const std::string channel = bridge::fill_placeholder(kBridgeChannelScript, "__HANDLER_NAME__", bridge::kHandlerName);
    const std::string api = bridge::shell_api_script(core_.token());
    // Dumping the origin as JSON yields a quoted, escaped literal that is valid JavaScript. The
    // second condition keeps the bridge, and the token inside it, out of frames even when they
    // share the origin.
    const std::string script = "if (window.location.origin === " + json(origin_).dump() + " && window === window.top) {\n" +
                               channel + "\n" + api + "\n" + std::string(bridge::kLogAddonScript) + "\n}\n";
    w.webview->AddScriptToExecuteOnDocumentCreated(widen(script).c_str(), nullptr);
  }

  // Every request passes through here: the private origin is answered by
  // the resolver, anything else (but the development server in development
  // builds) is refused, so nothing leaves the machine. Navigation stays on
  // the allow-list, and no second window opens.
  void add_request_handlers(WindowRecord& w) {
    // WebResourceRequested is raised only for addresses that match a filter, so without this one
    // answer_request would never be called.
    w.webview->AddWebResourceRequestedFilter(L"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    EventRegistrationToken token{};
    w.webview->add_WebResourceRequested(
        make_callback<ICoreWebView2WebResourceRequestedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
              return answer_request(args);
            })
            .get(),
        &token);
    w.webview->add_NavigationStarting(
        make_callback<ICoreWebView2NavigationStartingEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
              CoTaskString uri;
              args->get_Uri(uri.out());
              // The core decides; an address it refuses is cancelled before anything is loaded,
              // and the current document stays.
              if (!core_.may_navigate(uri.utf8())) args->put_Cancel(TRUE);
              return S_OK;
            })
            .get(),
        &token);
    w.webview->add_NewWindowRequested(
        make_callback<ICoreWebView2NewWindowRequestedEventHandler>(
            [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
              // Marking the request handled without supplying a web view for it makes the page's
              // window.open yield no window.
              args->put_Handled(TRUE);  // no second window
              return S_OK;
            })
            .get(),
        &token);
  }

  // A new document clears the window's listeners; web messages are bridge
  // calls.
  void add_page_handlers(WindowRecord& w) {
    EventRegistrationToken token{};
    const std::string label = w.label;
    // ContentLoading comes before the new document's scripts run, so the old page's listeners are
    // gone before the new page can register its own.
    w.webview->add_ContentLoading(
        make_callback<ICoreWebView2ContentLoadingEventHandler>(
            [this, label](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) -> HRESULT {
              core_.page_changed(label);
              return S_OK;
            })
            .get(),
        &token);
    if (config_->with_global_shell) {
      w.webview->add_WebMessageReceived(
          make_callback<ICoreWebView2WebMessageReceivedEventHandler>(
              [this, label](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
                on_web_message(label, args);
                return S_OK;
              })
              .get(),
          &token);
    }
  }

  HRESULT answer_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
    CoTaskString uri;
    request->get_Uri(uri.out());
    const std::string address = uri.utf8();
    ContentAnswer answer;
    if (auto scheme_form = to_scheme_form(address); scheme_form && origin_ == server::kHttpOrigin) {
      answer = (*resolve_)(*scheme_form);
    } else if (core_.is_own_address(address) || address.starts_with("data:") || address.starts_with("blob:")) {
      return S_OK;  // the development server, or a page-made address: loaded as usual
    } else {
      answer.status = 403;
    }
    const auto body = reinterpret_cast<const BYTE*>(answer.body.data());
    // SHCreateMemStream copies the bytes, so the stream remains valid after answer goes out of
    // scope at the end of this method. The resolver runs on the UI thread, and the whole body is
    // in memory by now.
    auto stream = ComPtr<IStream>::adopt(SHCreateMemStream(body, static_cast<UINT>(answer.body.size())));
    std::wstring headers;
    // WebView2 takes the headers as one string with each line ended by CRLF, for example
    // "Content-Type: text/html\r\n".
    for (const auto& [name, value] : answer.headers) headers += widen(name) + L": " + widen(value) + L"\r\n";
    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(environment_->CreateWebResourceResponse(stream.get(), answer.status,
                                                          widen(reason_phrase(answer.status)).c_str(),
                                                          headers.c_str(), response.put())) &&
        response) {
      args->put_Response(response.get());
    }
    return S_OK;
  }

  // A reply channel to call `id` of window `label`'s page, answered on the
  // UI thread.
  Reply make_reply(const std::string& label, std::uint64_t id) {
    return core_.reply_on_ui([this, label, id](const CommandResult& result) {
      WindowRecord* record = windows_.find(label);
      if (record == nullptr || !record->webview) return;
      // The id is the one the page sent with its call, so the page can match answers that come
      // back in a different order.
      const json message{{"id", id}, {"text", bridge::answer_text(result)}};
      // The flags escape everything outside ASCII and replace invalid UTF-8; with the default
      // handler, dump would throw on such bytes in a command's result.
      record->webview->PostWebMessageAsJson(
          widen(message.dump(-1, ' ', true, json::error_handler_t::replace)).c_str());
    });
  }

  void on_web_message(const std::string& label, ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString source, text;
    args->get_Source(source.out());
    args->get_WebMessageAsJson(text.out());
    // Parsing without exceptions turns bad text into a discarded value, which is not an object and
    // so is dropped by the next test. An id of 7 passes; -1, 1.5 and "7" do not, and get no reply,
    // as there is no usable id to answer to.
    const json message = json::parse(text.utf8(), nullptr, false);
    if (!message.is_object() || !message.contains("id") || !message["id"].is_number_unsigned()) return;
    const std::string page = source.utf8();
    // The decoding closure refers to the local message, so it must be called before this method
    // returns; a deferred call would need a copy.
    core_.receive_bridge_message(
        label, page, [&] { return bridge::decode_call(message, core_.token()); },
        make_reply(label, message["id"].get<std::uint64_t>()));
  }

  // Handles the messages of both the hidden message window and the application's windows. A
  // message that is not fully dealt with here goes on to the default procedure.
  LRESULT handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (hwnd == message_window_) {
      // The posted message only says that closures are waiting; drain runs them here, on the UI
      // thread.
      if (message == UiQueue::kDrainMessage && queue_) queue_->drain();
      return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    WindowRecord* w = find_window(hwnd);
    switch (message) {
      // The web view does not follow its parent by itself. Messages that arrive before the
      // controller exists are skipped, as prepare_web_view sets the first bounds.
      case WM_SIZE:
        if (w != nullptr && w->controller) {
          RECT client{};
          GetClientRect(hwnd, &client);
          w->controller->put_Bounds(client);
        }
        break;
      case WM_GETMINMAXINFO:
        if (w != nullptr) {
          const POINT min = min_track_size(*w->config, GetDpiForWindow(hwnd));
          auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
          // Without a configured minimum width the system's own minimum is left as it is. The DPI
          // is read afresh each time, as the window may have moved to another monitor.
          if (min.x > 0) info->ptMinTrackSize = min;
          return 0;
        }
        break;
      case WM_DPICHANGED: {
        // The system proposes a rectangle for the new DPI, as edges, while SetWindowPos wants a
        // size: 100, 100, 1300, 900 becomes 1200 by 800 at 100, 100. The resulting WM_SIZE then
        // adjusts the web view.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_DESTROY:
        if (w != nullptr) core_.window_destroyed(w->label);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  // The static entry point for the window class. It stores the creation parameter in the window on
  // WM_NCCREATE and from then on passes messages to that object's handle.
  static LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WebView2Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, WM_GETMINMAXINFO among them, arrive before WM_NCCREATE, and fail clears the
    // pointer before destroying a window; both cases end here.
    if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
    return self->handle(hwnd, message, wparam, lparam);
  }

  BackendCore core_;
  const AppConfig* config_ = nullptr;
  const Resolver* resolve_ = nullptr;
  std::string origin_;
  HINSTANCE instance_ = nullptr;
  // Declared ahead of the environment and the windows because members are destroyed in reverse
  // order: their COM pointers must be released before CoUninitialize runs.
  ComApartment com_;
  EnvironmentFactory create_environment_;
  HWND message_window_ = nullptr;
  std::shared_ptr<UiQueue> queue_;
  ComPtr<ICoreWebView2Environment> environment_;
  int pending_views_ = 0;
  Status web_views_ready_;  // the first failure of creating the web views
  WindowList<WindowRecord> windows_;
};

}  // namespace

EnvironmentFactory system_environment() {
  return [](const std::wstring& data, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* completed) {
    // The null first argument names no browser folder in code, leaving the choice to the loader,
    // which also consults the process environment that open may have set.
    return CreateCoreWebView2EnvironmentWithOptions(nullptr, data.empty() ? nullptr : data.c_str(), nullptr, completed);
  };
}

// The environment is made by a function the caller passes in, so the backend can run on
// system_environment() or on any other function of that form.
std::unique_ptr<App::Backend> make_webview2_backend(EnvironmentFactory create_environment) {
  return std::make_unique<WebView2Backend>(std::move(create_environment));
}

}  // namespace win32
}  // namespace lumaroc::shell
