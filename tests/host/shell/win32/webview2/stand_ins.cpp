// The stand-in WebView2 objects.
#include "stand_ins.h"

#include <cstring>

#include "shell/win32/utf16.h"

namespace lumaroc::webview2_test {

using shell::win32::make_com;
using shell::win32::narrow;

// The size counts the terminating null, so two characters take (2 + 1) * 2 = 6 bytes with Windows'
// 2-byte wchar_t. The result is null if the allocation fails.
LPWSTR co_task_copy(const std::wstring& text) {
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (out != nullptr) std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return out;
}

// Follows the COM rule for out parameters: the caller receives a reference of its own and must
// release it, hence the AddRef. An empty `object` gives a null result and still S_OK.
template <class T>
HRESULT hand_out(const ComPtr<T>& object, T** out) {
  if (out == nullptr) return E_POINTER;
  *out = object.get();
  if (*out != nullptr) (*out)->AddRef();
  return S_OK;
}

HRESULT FakeSettings::put_IsScriptEnabled(BOOL value) {
  script_enabled = value;
  return S_OK;
}
HRESULT FakeSettings::put_IsWebMessageEnabled(BOOL value) {
  web_message_enabled = value;
  return S_OK;
}
// Accepted but not recorded, as no field exists for it.
HRESULT FakeSettings::put_AreDefaultScriptDialogsEnabled(BOOL) { return S_OK; }
HRESULT FakeSettings::put_IsZoomControlEnabled(BOOL value) {
  zoom_control_enabled = value;
  return S_OK;
}
// Reports the developer tools as off, whatever the backend has set before.
HRESULT FakeSettings::get_AreDevToolsEnabled(BOOL* value) {
  *value = FALSE;
  return S_OK;
}

FakeWebView::FakeWebView() : settings(make_com<FakeSettings>()) {}

HRESULT FakeWebView::get_Settings(ICoreWebView2Settings** out) {
  // hand_out takes one T for both arguments, so the pointer is first turned into one to the
  // interface type. This local reference ends with the function; the one added by hand_out stays
  // with the caller.
  ComPtr<ICoreWebView2Settings> s(settings.get());
  return hand_out(s, out);
}
HRESULT FakeWebView::Navigate(LPCWSTR uri) {
  navigations.push_back(narrow(uri));
  return S_OK;
}
// Only records the script: nothing runs it, and the completion handler is not called. Tests look
// at the text in document_scripts instead.
HRESULT FakeWebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) {
  document_scripts.push_back(narrow(script));
  return S_OK;
}
HRESULT FakeWebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) {
  executed_scripts.push_back(narrow(script));
  return S_OK;
}
// The thread id is taken inside the call, so it names the thread that really posted. The lock lets
// a post from another thread be recorded without disturbing a reader.
HRESULT FakeWebView::PostWebMessageAsJson(LPCWSTR json) {
  std::lock_guard lock(mutex_);
  posted_.push_back({narrow(json), GetCurrentThreadId()});
  return S_OK;
}
// Returns a copy made under the lock, so a test can go through it while more messages arrive.
std::vector<PostedMessage> FakeWebView::posted() const {
  std::lock_guard lock(mutex_);
  return posted_;
}
HRESULT FakeWebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) {
  filters.push_back(narrow(uri));
  return S_OK;
}
// Like the other add_ functions below, this keeps a single handler, and a second registration
// replaces the first. The registration token is not written, so the backend can't use it to remove
// the handler.
HRESULT FakeWebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                              EventRegistrationToken*) {
  on_request = handler;
  return S_OK;
}
HRESULT FakeWebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                            EventRegistrationToken*) {
  on_navigation = handler;
  return S_OK;
}
HRESULT FakeWebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                            EventRegistrationToken*) {
  on_new_window = handler;
  return S_OK;
}
HRESULT FakeWebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler, EventRegistrationToken*) {
  on_content_loading = handler;
  return S_OK;
}
HRESULT FakeWebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                            EventRegistrationToken*) {
  on_message = handler;
  return S_OK;
}

FakeController::FakeController() : webview(make_com<FakeWebView>()) {}

HRESULT FakeController::get_CoreWebView2(ICoreWebView2** out) {
  ComPtr<ICoreWebView2> w(webview.get());
  return hand_out(w, out);
}
HRESULT FakeController::get_Bounds(RECT* out) {
  *out = bounds;
  return S_OK;
}
HRESULT FakeController::put_Bounds(RECT value) {
  bounds = value;
  return S_OK;
}
HRESULT FakeController::Close() {
  closed = true;
  return S_OK;
}
// Opaque white until a colour has been set, then the latest one.
HRESULT FakeController::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) {
  *color = backgrounds.empty() ? COREWEBVIEW2_COLOR{255, 255, 255, 255} : backgrounds.back();
  return S_OK;
}
HRESULT FakeController::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  backgrounds.push_back(color);
  return S_OK;
}

// Keeps the window and the controller before calling the handler, since run_reader needs both once
// the application is ready. The handler runs before this function returns, and its result is
// passed on.
HRESULT FakeEnvironment::CreateCoreWebView2Controller(
    HWND parent_window, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  parent = parent_window;
  controller = make_com<FakeController>();
  return handler->Invoke(S_OK, controller.get());
}

HRESULT FakeEnvironment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                   ICoreWebView2WebResourceResponse** out) {
  auto response = make_com<FakeResponse>();
  response->status = status;
  response->reason = narrow(reason);
  response->headers = narrow(headers);
  // Null content means an empty body. Otherwise the stream is read from its current position until
  // a read fails or yields nothing, so the backend must hand it over positioned at the start. A
  // body of 5000 bytes arrives as 4096, then 904, then 0, which ends the loop.
  if (content != nullptr) {
    char buffer[4096];
    ULONG n = 0;
    while (SUCCEEDED(content->Read(buffer, sizeof buffer, &n)) && n > 0) response->body.append(buffer, n);
  }
  ComPtr<ICoreWebView2WebResourceResponse> r(response.get());
  return hand_out(r, out);
}

// Makes a new copy on each call, which the caller owns and frees.
HRESULT FakeRequest::get_Uri(LPWSTR* uri) {
  *uri = co_task_copy(uri_);
  return S_OK;
}

FakeRequestArgs::FakeRequestArgs(std::wstring uri) : request(make_com<FakeRequest>(std::move(uri))) {}

HRESULT FakeRequestArgs::get_Request(ICoreWebView2WebResourceRequest** out) {
  ComPtr<ICoreWebView2WebResourceRequest> r(request.get());
  return hand_out(r, out);
}
// Keeps the backend's answer for the test; until this is called, `response` is null.
HRESULT FakeRequestArgs::put_Response(ICoreWebView2WebResourceResponse* value) {
  response = value;
  return S_OK;
}

HRESULT FakeNavigationArgs::get_Uri(LPWSTR* uri) {
  *uri = co_task_copy(uri_);
  return S_OK;
}
HRESULT FakeNavigationArgs::put_Cancel(BOOL cancel) {
  // Any nonzero BOOL counts as true, and a later call with FALSE takes the cancellation back.
  cancelled = cancel != FALSE;
  return S_OK;
}

HRESULT FakeMessageArgs::get_Source(LPWSTR* source) {
  *source = co_task_copy(source_);
  return S_OK;
}
// Hands out the text exactly as the test gave it, even when it isn't valid JSON, which the test of
// malformed messages relies on.
HRESULT FakeMessageArgs::get_WebMessageAsJson(LPWSTR* json) {
  *json = co_task_copy(json_);
  return S_OK;
}

}  // namespace lumaroc::webview2_test
