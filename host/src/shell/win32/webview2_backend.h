// The WebView2 backend with the creation of its WebView2 environment handed
// in: the system's (CreateCoreWebView2EnvironmentWithOptions, through the
// loader DLL) in the reader, stand-ins in the tests. Also maps the WebView2
// interfaces the backend queries to their interface ids.
#pragma once

#include <windows.h>

#include <WebView2.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/api/app.h"
#include "shell/win32/com_ptr.h"

LUMAROC_COM_INTERFACE(ICoreWebView2);
LUMAROC_COM_INTERFACE(ICoreWebView2Controller);
LUMAROC_COM_INTERFACE(ICoreWebView2Controller2);
LUMAROC_COM_INTERFACE(ICoreWebView2Environment);
LUMAROC_COM_INTERFACE(ICoreWebView2Settings);
LUMAROC_COM_INTERFACE(ICoreWebView2WebResourceRequest);
LUMAROC_COM_INTERFACE(ICoreWebView2WebResourceResponse);
LUMAROC_COM_INTERFACE(ICoreWebView2WebResourceRequestedEventArgs);
LUMAROC_COM_INTERFACE(ICoreWebView2NavigationStartingEventArgs);
LUMAROC_COM_INTERFACE(ICoreWebView2WebMessageReceivedEventArgs);
LUMAROC_COM_INTERFACE(ICoreWebView2NewWindowRequestedEventArgs);
LUMAROC_COM_INTERFACE(ICoreWebView2ContentLoadingEventArgs);
LUMAROC_COM_INTERFACE(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2WebResourceRequestedEventHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2NavigationStartingEventHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2NewWindowRequestedEventHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2ContentLoadingEventHandler);
LUMAROC_COM_INTERFACE(ICoreWebView2WebMessageReceivedEventHandler);

namespace lumaroc::shell::win32 {

// Starts creating the environment whose user data lives in `data_directory`
// (empty: the runtime's default) and calls `completed` when done, on the
// UI thread through its message loop or at once. A failure either returns
// a failed HRESULT or is reported through `completed`.
using EnvironmentFactory = std::function<HRESULT(const std::wstring& data_directory,
                                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* completed)>;

// The system's WebView2 runtime, found by the loader.
EnvironmentFactory system_environment();

std::unique_ptr<App::Backend> make_webview2_backend(EnvironmentFactory create_environment);

}  // namespace lumaroc::shell::win32
