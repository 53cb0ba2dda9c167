// The WebView2 backend driven through stand-in WebView2 objects under Wine,
// on a real window: the private origin's requests, navigation filtering,
// the page script, the script bridge over web messages (with the host's own
// command table), answers from worker threads, the settings and the
// prewarm colour. Each test runs the application until it is ready, acts
// on the stand-ins from the UI thread, then closes the window.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/command_dispatcher.h"
#include "app/commands/command_table.h"
#include "app/fullscreen/fullscreen_state.h"
#include "app/startup/content_resolver.h"
#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "server/content_server.h"
#include "server/origin.h"
#include "shell/acl/acl.h"
#include "shell/api/app.h"
#include "shell/bridge/token.h"
#include "shell/win32/utf16.h"
#include "stand_ins.h"

namespace lumaroc {
namespace bundle {
const Table& webview2_fixture_table();  // site/ beside this file, packed
}

namespace webview2_test {
namespace {

using nlohmann::json;
using shell::win32::make_com;
using shell::win32::widen;

ComPtr<FakeEnvironment>& environment() {
  static ComPtr<FakeEnvironment> instance;
  return instance;
}

constexpr shell::WindowConfig main_window() {
  shell::WindowConfig w;
  w.label = "main";
  w.url = "index.html";
  w.title = "Lumaroc";
  w.inner_size = {1200, 800};
  w.center = true;
  w.zoom_hotkeys = false;
  return w;
}
// At namespace scope, so the window list exists for the whole program, as config() does, which is
// built from it.
const std::array<shell::WindowConfig, 1> kWindows = {main_window()};

// A function-local static: run_reader passes its address to the builder, so it has to outlive each
// run, and the runs share the one configuration.
const shell::AppConfig& config() {
  static const shell::AppConfig c{
      .product_name = "Lumaroc",
      .version = "0.9.2",
      .identifier = "com.lumaroc.test",
      .windows = kWindows,
      .security = {},
      .with_global_shell = true,
      .icon = {},
      .content_origin = server::kSchemeOrigin,
  };
  return c;
}

// Runs the application on this thread; `body` runs on the UI thread once
// the web view is ready, then the window is closed.
void run_reader(const std::function<void(FakeController&)>& body) {
  // Drops the previous test's environment first. Without this, the check in the ready handler
  // could pass on a controller left from an earlier run.
  environment().reset();
  shell::Builder builder;
  ASSERT_TRUE(builder.manage<FullscreenStateMutex>().ok());
  // Calls go to the host's real command table, so the bridge tests see the answers of actual
  // commands such as get_fullscreen_state and prewarm_window.
  builder.invoke_handler([](shell::InvokeRequest& request, shell::Runtime& runtime) {
    return dispatch_command(host_commands(), request, runtime);
  });
  auto app = builder.build(
      {&config(), &shell::acl::compiled_grant(), content_server_resolver(bundle::webview2_fixture_table())});
  ASSERT_TRUE(app.ok()) << app.error();
  // Guards against a run that ends without ever getting ready: its body would check nothing and
  // the test would pass.
  bool ran = false;
  const shell::Result<int> code = app.value()->run([&](shell::RunEvent event) {
    if (event != shell::RunEvent::ready) return;
    ran = true;
    // A failed ASSERT returns only from the function it stands in. One inside `body` therefore
    // comes back here and the window is still destroyed, which lets the run end.
    ASSERT_TRUE(environment() && environment()->controller);
    body(*environment()->controller);
    // `parent` is the real window the backend gave to CreateCoreWebView2Controller. Destroying it
    // is what ends run() below, and the backend is then expected to have closed the controller.
    DestroyWindow(environment()->parent);
  });
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(code.value(), 0);
  EXPECT_TRUE(ran);
  // Read after run() has returned, which works because environment() still holds the environment
  // and, through it, the controller.
  EXPECT_TRUE(environment()->controller->closed);
}

// Handles UI-thread messages until `done` holds or `limit` has passed.
void pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // Reaching the limit is not reported, so callers check the result themselves afterwards. With a
  // `done` that stays false, the function simply handles messages for the whole of `limit`.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    // A null window takes messages for every window of this thread and those posted to the thread
    // itself. The queue is emptied before `done` is asked again.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Sleeps until a new message comes or 5 ms have passed. The timeout matters because `done` may
    // turn true through a change that sends this thread no message, and without the wait the loop
    // would spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Plays WebView2's part in raising WebResourceRequested. The handler runs inside this call, so on
// return args->response is either what it set through put_Response or still null, meaning it left
// the request alone.
ComPtr<FakeRequestArgs> request(FakeWebView& webview, const std::string& uri) {
  auto args = make_com<FakeRequestArgs>(widen(uri));
  EXPECT_EQ(webview.on_request->Invoke(&webview, args.get()), S_OK);
  return args;
}

// Builds the header text in the form CreateWebResourceResponse takes: one "name: value" line per
// header, each ended by CR LF, the last one too. The result is compared as a whole string, so the
// order of the headers counts as well.
std::string header_block(const server::Answer& answer) {
  std::string out;
  for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
  return out;
}

// Asks the content server directly for the scheme form and the backend for the http address, both
// over the same fixture table, and compares status, headers and body. What is tested is the
// mapping and the hand-over, not the content itself.
TEST(WebView2Backend, PrivateOriginIsAnsweredByTheContentServer) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    ASSERT_TRUE(webview.on_request);
    // The filter "*" brings every request to the handler, not just those for the private origin.
    // Refusing the network, tested below, depends on it.
    EXPECT_EQ(webview.filters, std::vector<std::string>{"*"});
    EXPECT_EQ(webview.navigations, std::vector<std::string>{"http://lumaroc.localhost/index.html"});

    const bundle::Bundle bundle(bundle::webview2_fixture_table());
    struct Case {
      const char* uri;
      const char* scheme_form;
    };
    // The page and the missing file (the fixture has no root index.html,
    // so nothing in the lookup chain is found: the 500 text).
    for (const Case c : {Case{"http://lumaroc.localhost/zh/", "lumaroc://localhost/zh/"},
                         Case{"http://lumaroc.localhost/zh/style.css?v=1", "lumaroc://localhost/zh/style.css?v=1"},
                         Case{"http://lumaroc.localhost/missing.png", "lumaroc://localhost/missing.png"}}) {
      const server::Answer expected = server::answer(bundle, c.scheme_form);
      auto args = request(webview, c.uri);
      ASSERT_TRUE(args->response) << c.uri;
      // The downcast holds because the backend can only get its responses from FakeEnvironment,
      // which makes each one a FakeResponse.
      const auto& response = static_cast<FakeResponse&>(*args->response.get());
      EXPECT_EQ(response.status, expected.status) << c.uri;
      EXPECT_EQ(response.headers, header_block(expected)) << c.uri;
      EXPECT_EQ(response.body, std::string(expected.body.begin(), expected.body.end())) << c.uri;
    }
  });
}

// Spells out the expected status and text. The comparison with the content server above would
// accept whatever both sides agree on, so the wording is pinned here.
TEST(WebView2Backend, MissingFileIsAServerErrorNamingIt) {
  run_reader([](FakeController& controller) {
    auto missing = request(*controller.webview, "http://lumaroc.localhost/missing.png");
    ASSERT_TRUE(missing->response);
    const auto& response = static_cast<FakeResponse&>(*missing->response.get());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.reason, "Internal Server Error");
    EXPECT_EQ(response.body, "asset not found: missing.png");
  });
}

// Here the handler must set no response, which leaves the load to the web view. The blob address
// contains the private origin, yet its scheme is blob, so it must not be taken for a content
// request.
TEST(WebView2Backend, AddressesThePageMakesItselfLoadAsUsual) {
  run_reader([](FakeController& controller) {
    for (const char* uri : {"data:text/plain,hi", "blob:http://lumaroc.localhost/1f2e"}) {
      EXPECT_FALSE(request(*controller.webview, uri)->response) << uri;
    }
  });
}

// A refusal has to be an explicit 403. With no response set, WebView2 would go on and fetch the
// address itself. The cases include a longer host that merely begins with the private one, and
// plain localhost.
TEST(WebView2Backend, NetworkIsRefused) {
  run_reader([](FakeController& controller) {
    for (const char* uri : {"https://example.com/x.js", "http://lumaroc.localhost.example.com/", "http://localhost/"}) {
      auto args = request(*controller.webview, uri);
      ASSERT_TRUE(args->response) << uri;
      EXPECT_EQ(static_cast<FakeResponse&>(*args->response.get()).status, 403) << uri;
    }
  });
}

TEST(WebView2Backend, NavigationLeavesThePrivateOriginNever) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    ASSERT_TRUE(webview.on_navigation);
    struct Case {
      const char* uri;
      bool cancelled;
    };
    for (const Case c : {Case{"http://lumaroc.localhost/zh/", false}, Case{"http://lumaroc.localhost", false},
                         Case{"about:blank", false}, Case{"https://example.com/", true},
                         Case{"http://lumaroc.localhost.evil.test/", true}, Case{"lumaroc://localhost/", true},
                         Case{"file:///C:/windows/win.ini", true}}) {
      // `cancelled` starts as false, so a handler that allows a navigation need not call
      // put_Cancel at all.
      auto args = make_com<FakeNavigationArgs>(widen(c.uri));
      webview.on_navigation->Invoke(&webview, args.get());
      EXPECT_EQ(args->cancelled, c.cancelled) << c.uri;
    }
  });
}

TEST(WebView2Backend, PageScriptDefinesTheBridgeOnlyInThePrivateTopDocument) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    ASSERT_EQ(webview.document_scripts.size(), 1u);
    const std::string& script = webview.document_scripts[0];
    // Added at document creation for every document, it defines the bridge
    // only in the private origin's top document.
    EXPECT_EQ(script.rfind("if (window.location.origin === \"http://lumaroc.localhost\" && window === window.top) {", 0),
              0u)
        << script.substr(0, 120);
    EXPECT_NE(script.find("__SHELL__"), std::string::npos);
  });
}

TEST(WebView2Backend, SettingsAllowScriptsAndMessagesButNoZoomHotkeys) {
  run_reader([](FakeController& controller) {
    const FakeSettings& settings = *controller.webview->settings;
    EXPECT_EQ(settings.zoom_control_enabled, FALSE);
    EXPECT_EQ(settings.script_enabled, TRUE);
    EXPECT_EQ(settings.web_message_enabled, TRUE);
  });
}

// The bounds start as all zeros, so a right edge other than 0 shows that put_Bounds was called
// with a real area. The exact size is left open.
TEST(WebView2Backend, WebViewIsGivenTheWindowsArea) {
  run_reader([](FakeController& controller) { EXPECT_NE(controller.bounds.right, 0); });
}

// Takes the bridge token from the page script, as the first run of 64 lowercase hex digits in it.
// Gives an empty string if there is no script or no match, which is why callers that need the
// token check for a length of 64.
std::string token_of(const FakeWebView& webview) {
  std::smatch match;
  static const std::regex hex64("[0-9a-f]{64}");
  if (webview.document_scripts.empty() || !std::regex_search(webview.document_scripts[0], match, hex64)) return {};
  return match.str();
}

// The answers posted for call `id`, each as {"ok":..., "value"|"error":...}.
std::vector<json> answers(const FakeWebView& webview, std::uint64_t id) {
  std::vector<json> out;
  for (const PostedMessage& m : webview.posted()) {
    const json message = json::parse(m.json);
    // The answer is JSON within JSON: `text` is a string that has to be parsed again. For call 7
    // the message carries id 7 and a text of {"ok":true,"value":false}, and only that inner object
    // is collected.
    if (message["id"] == id) out.push_back(json::parse(message["text"].get<std::string>()));
  }
  return out;
}

// Sends all eight calls before waiting for any answer, then matches answers to calls by id, since
// they may come in another order. The cases cover a command that succeeds, one the ACL denies, an
// unknown one, a name that isn't a string, a wrong token, a foreign source and arguments of the
// wrong type.
TEST(WebView2Backend, BridgeCallsAreAnsweredOnceEach) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    ASSERT_TRUE(webview.on_message);
    const std::string token = token_of(webview);
    ASSERT_EQ(token.size(), 64u);
    const std::wstring own = L"http://lumaroc.localhost/zh/";
    struct Case {
      std::uint64_t id;
      std::wstring source;
      json message;  // id and, unless present, token added
      json answer;   // {"ok":...}
    };
    // Expected for both the wrong token (call 5) and the foreign source (call 6), so the page gets
    // the same text for either.
    const std::string refused(shell::bridge::kRefusedText);
    const Case cases[] = {
        {1, own, {{"cmd", "plugin:window|is_fullscreen"}}, {{"ok", true}, {"value", false}}},
        {2, own, {{"cmd", "plugin:window|hide"}}, {{"ok", false}, {"error", "Command plugin:window|hide not allowed by ACL"}}},
        {3, own, {{"cmd", "no_such_command"}}, {{"ok", false}, {"error", "Command no_such_command not found"}}},
        {4, own, {{"cmd", 7}}, {{"ok", false}, {"error", "invalid invoke: the command name must be a string"}}},
        {5, own, {{"cmd", "get_fullscreen_state"}, {"token", "0"}}, {{"ok", false}, {"error", refused}}},
        {6, L"https://example.com/", {{"cmd", "get_fullscreen_state"}}, {{"ok", false}, {"error", refused}}},
        {7, own, {{"cmd", "get_fullscreen_state"}}, {{"ok", true}, {"value", false}}},
        {8, own, {{"cmd", "get_fullscreen_state"}, {"args", json::object()}},
         {{"ok", false}, {"error", "invalid invoke: the arguments must be sent as JSON text"}}},
    };
    for (const Case& c : cases) {
      json message = c.message;
      message["id"] = c.id;
      // Call 5 brings its own token "0", which must stay as it is. The others get the real one, so
      // that they fail or succeed for the reason their case names.
      if (!message.contains("token")) message["token"] = token;
      auto args = make_com<FakeMessageArgs>(c.source, widen(message.dump()));
      webview.on_message->Invoke(&webview, args.get());
    }
    pump_until([&] { return webview.posted().size() >= std::size(cases); });
    pump_until([] { return false; }, std::chrono::milliseconds(300));  // late or repeated answers show now
    // The total catches answers with an id that no call used; the loop below catches a call
    // answered twice or not at all.
    EXPECT_EQ(webview.posted().size(), std::size(cases));
    for (const Case& c : cases) {
      const std::vector<json> got = answers(webview, c.id);
      ASSERT_EQ(got.size(), 1u) << "call " << c.id;
      EXPECT_EQ(got[0], c.answer) << "call " << c.id;
    }
  });
}

// The four texts are not JSON, JSON but not an object, a call with no id, and a call whose id is
// negative. None of them gives a usable id to send an answer to.
TEST(WebView2Backend, MalformedMessagesAreNotAnswered) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    ASSERT_TRUE(webview.on_message);
    const std::wstring own = L"http://lumaroc.localhost/zh/";
    // Malformed messages have no call to answer; they change nothing.
    for (const char* text : {"not json", "[1,2]", "{\"cmd\":\"get_fullscreen_state\"}", "{\"id\":-1}"}) {
      auto args = make_com<FakeMessageArgs>(own, widen(text));
      webview.on_message->Invoke(&webview, args.get());
    }
    // A well-formed call of the same command after them: an answer to one
    // of them would take its way and come first.
    const json call{{"id", 1}, {"token", token_of(webview)}, {"cmd", "get_fullscreen_state"}};
    auto args = make_com<FakeMessageArgs>(own, widen(call.dump()));
    webview.on_message->Invoke(&webview, args.get());
    pump_until([&] { return !webview.posted().empty(); });
    pump_until([] { return false; }, std::chrono::milliseconds(300));  // late or repeated answers show now
    EXPECT_EQ(webview.posted().size(), 1u);
    EXPECT_EQ(answers(webview, 1), std::vector<json>{json({{"ok", true}, {"value", false}})});
  });
}

// Calls prewarm_window, which runs on a worker, and waits for its answers.
std::vector<json> prewarm(FakeWebView& webview, const char* color) {
  // Arguments travel as a string of JSON text, hence the inner dump(); a plain object is refused,
  // as call 8 above shows. The id is fixed at 9, so call this once per web view: a second call
  // would find the first answer and stop waiting at once.
  const json message{{"id", 9}, {"token", token_of(webview)}, {"cmd", "prewarm_window"},
                     {"args", json{{"color", color}}.dump()}};
  auto args = make_com<FakeMessageArgs>(L"http://lumaroc.localhost/", widen(message.dump()));
  webview.on_message->Invoke(&webview, args.get());
  pump_until([&] { return !answers(webview, 9).empty(); });
  return answers(webview, 9);
}

TEST(WebView2Backend, WorkerAnswerArrivesOnTheUiThread) {
  run_reader([](FakeController& controller) {
    FakeWebView& webview = *controller.webview;
    const std::vector<json> got = prewarm(webview, "#102030");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (json{{"ok", true}, {"value", nullptr}}));
    for (const PostedMessage& m : webview.posted()) EXPECT_EQ(m.thread, GetCurrentThreadId());
  });
}

TEST(WebView2Backend, PrewarmColourReachesTheWebView) {
  run_reader([](FakeController& controller) {
    ASSERT_EQ(prewarm(*controller.webview, "#102030").size(), 1u);
    ASSERT_FALSE(controller.backgrounds.empty());
    // The last colour set counts, since others may have been set before it. "#102030" splits into
    // red 0x10, green 0x20 and blue 0x30, and the text has no alpha part, so 255 (opaque) is
    // expected.
    const COREWEBVIEW2_COLOR c = controller.backgrounds.back();
    EXPECT_EQ((std::array<int, 4>{c.A, c.R, c.G, c.B}), (std::array<int, 4>{255, 0x10, 0x20, 0x30}));
  });
}

}  // namespace
}  // namespace webview2_test

namespace shell {
std::unique_ptr<App::Backend> make_backend() {
  return win32::make_webview2_backend(
      [](const std::wstring&, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* completed) {
        // Stored before the completion handler is called, because the handler may go straight on
        // to create the controller, and the tests find that through this slot. Completion happens
        // inside the call, where the real runtime reports it later.
        webview2_test::environment() = win32::make_com<webview2_test::FakeEnvironment>();
        return completed->Invoke(S_OK, webview2_test::environment().get());
      });
}
}  // namespace shell

}  // namespace lumaroc
