// Stand-ins for the WebView2 objects the backend uses, implementing the
// SDK's own interfaces (through the generated Stub classes): an
// environment that makes controllers and responses, a controller with its
// web view and settings, and the event arguments a test hands to the
// handlers the backend registered. They record what the backend did to
// them; everything runs on the UI thread except where noted.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/win32/com_object.h"
#include "shell/win32/webview2_backend.h"
#include "webview2_stubs.h"

namespace lumaroc::webview2_test {

using shell::win32::ComObject;
using shell::win32::ComPtr;

// A copy of `text` the callee frees with CoTaskMemFree, as WebView2 hands out.
LPWSTR co_task_copy(const std::wstring& text);

// Records the settings the backend switches. Calls without a method here fall to the Stub base
// class.
class FakeSettings final : public ComObject<StubICoreWebView2Settings, ICoreWebView2Settings> {
 public:
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) override;

  // Held as int, not BOOL, so that "never set" stays distinct from FALSE (0) and TRUE (1).
  int script_enabled = -1, web_message_enabled = -1, zoom_control_enabled = -1;  // -1: never set
};

// One call of PostWebMessageAsJson: the message in narrow form and the id of the thread that made
// the call.
struct PostedMessage {
  std::string json;
  DWORD thread;
};

// Works in two directions. Calls from the backend are recorded in the lists below, and the
// handlers it registers are kept in the on_ pointers, where a test invokes them to play the
// browser's events. Nothing is loaded, rendered or run as script.
class FakeWebView final : public ComObject<StubICoreWebView2, ICoreWebView2> {
 public:
  FakeWebView();
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                          COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                   EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                   EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                               EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                   EventRegistrationToken* token) override;

  // The posted messages so far (posts may come from any thread).
  std::vector<PostedMessage> posted() const;

  // Made in the constructor, so it is there before the backend first asks for it and every
  // get_Settings call returns the same object.
  ComPtr<FakeSettings> settings;
  // In the order of the calls. Unlike posted_, these have no lock, so they must be used on the UI
  // thread only.
  std::vector<std::string> navigations, document_scripts, executed_scripts, filters;
  // Null until the backend registers a handler, so tests check the pointer before they invoke it.
  ComPtr<ICoreWebView2WebResourceRequestedEventHandler> on_request;
  ComPtr<ICoreWebView2NavigationStartingEventHandler> on_navigation;
  ComPtr<ICoreWebView2NewWindowRequestedEventHandler> on_new_window;
  ComPtr<ICoreWebView2ContentLoadingEventHandler> on_content_loading;
  ComPtr<ICoreWebView2WebMessageReceivedEventHandler> on_message;

 private:
  // Mutable because posted() is const and still has to lock it.
  mutable std::mutex mutex_;
  std::vector<PostedMessage> posted_;  // guarded by mutex_
};

// Implements both controller interfaces: the background colour calls belong to
// ICoreWebView2Controller2, the others to ICoreWebView2Controller. It owns the web view and
// remembers the area, the colours and whether Close was called.
class FakeController final
    : public ComObject<StubICoreWebView2Controller2, ICoreWebView2Controller2, ICoreWebView2Controller> {
 public:
  FakeController();
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

  ComPtr<FakeWebView> webview;
  // All zeros until the first put_Bounds, which lets a test see whether the backend ever set an
  // area.
  RECT bounds{};
  // Set by Close and never cleared; run_reader checks it after the application has ended.
  bool closed = false;
  // Every colour set, oldest first. The last one is the current colour that
  // get_DefaultBackgroundColor reports.
  std::vector<COREWEBVIEW2_COLOR> backgrounds;
};

// A plain record of what the backend passed to CreateWebResourceResponse. Tests reach the fields
// by casting the interface pointer back to this type.
class FakeResponse final
    : public ComObject<StubICoreWebView2WebResourceResponse, ICoreWebView2WebResourceResponse> {
 public:
  int status = 0;
  std::string reason, headers, body;
};

class FakeEnvironment final : public ComObject<StubICoreWebView2Environment, ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** out) override;

  // The window the backend asked to have the web view in. The environment does not own it;
  // run_reader destroys it to end a run.
  HWND parent = nullptr;
  // Null until the backend asks for a controller. Asking again replaces it, so tests see the
  // latest one.
  ComPtr<FakeController> controller;
};

// Carries nothing but the address, so the backend's decision in these tests can rest on that
// alone.
class FakeRequest final : public ComObject<StubICoreWebView2WebResourceRequest, ICoreWebView2WebResourceRequest> {
 public:
  explicit FakeRequest(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;

 private:
  std::wstring uri_;
};

// The event a test hands to on_request: the address goes in through `request`, and the handler's
// decision comes out in `response`.
class FakeRequestArgs final : public ComObject<StubICoreWebView2WebResourceRequestedEventArgs,
                                               ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  explicit FakeRequestArgs(std::wstring uri);
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;

  ComPtr<FakeRequest> request;
  // Null means the handler gave no answer, in which case WebView2 would load the address itself.
  ComPtr<ICoreWebView2WebResourceResponse> response;
};

// The event for on_navigation. The handler reads the address and may call put_Cancel; the test
// then reads `cancelled`.
class FakeNavigationArgs final : public ComObject<StubICoreWebView2NavigationStartingEventArgs,
                                                  ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit FakeNavigationArgs(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;

  bool cancelled = false;

 private:
  std::wstring uri_;
};

// The event for on_message. The source is given separately from the message, so a test can send a
// well-formed call with a valid token from a foreign address, and the backend has to judge the two
// apart.
class FakeMessageArgs final : public ComObject<StubICoreWebView2WebMessageReceivedEventArgs,
                                               ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  FakeMessageArgs(std::wstring source, std::wstring json) : source_(std::move(source)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override;

 private:
  std::wstring source_, json_;
};

}  // namespace lumaroc::webview2_test
