// The flows BackendCore runs for both backends, over fake primitives and
// without a window system: which pages reach the bridge, how an accepted
// message is decoded and routed, the start address and navigation
// allow-list, a new document, and the end of a window.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/origin.h"
#include "shell/acl/acl.h"
#include "shell/api/app.h"
#include "shell/backend/backend_core.h"
#include "shell/bridge/token.h"

namespace lumaroc::shell {

// This program's App never runs, so it has no backend.
std::unique_ptr<App::Backend> make_backend() { return nullptr; }

namespace {

using nlohmann::json;

// The address rule handed to accepts_bridge_call, which takes the rule as a parameter and has no
// origin of its own.
bool is_own(std::string_view address) { return server::is_under_origin(address, server::kSchemeOrigin); }

// A window that only has a handle; the built-ins are not called here.
class HandleOnlyWindow final : public BackendWindow {
 public:
  // Starts out non-null, pointing at this object. It is shared so that every holder sees the same
  // pointer: window_destroyed stores null in it, and the closing tests read that back.
  std::shared_ptr<std::atomic<void*>> handle = std::make_shared<std::atomic<void*>>(this);

  std::shared_ptr<std::atomic<void*>> shared_handle() override { return handle; }
  std::string title() override { return {}; }
  bool prefers_dark_theme() override { return false; }
  double scale_factor() override { return 1; }
  PixelRect inner_area() override { return {}; }
  PixelRect outer_area() override { return {}; }
  bool flag(WindowFlag) override { return false; }
  std::optional<MonitorInfo> current_monitor() override { return std::nullopt; }
  std::optional<MonitorInfo> primary_monitor() override { return std::nullopt; }
  std::vector<MonitorInfo> available_monitors() override { return {}; }
  std::optional<MonitorInfo> monitor_at(double, double) override { return std::nullopt; }
  PixelPoint cursor_position() override { return {}; }
  void set_maximized(bool) override {}
  void set_fullscreen(bool) override {}
  void set_background(const Rgba&) override {}
  bool has_web_view() override { return true; }
  PixelRect web_view_area() override { return {}; }
  void toggle_devtools() override {}
};

// The platform side of the core, reduced to a map of open windows and a record of what the core
// asked for. It owns none of the windows it hands out.
class FakePrimitives final : public BackendCore::BackendPrimitives {
 public:
  // An unknown label gives null, which is how the core learns that a window is gone.
  BackendWindow* window(std::string_view label) override {
    const auto it = open.find(std::string(label));
    return it != open.end() ? it->second : nullptr;
  }
  std::vector<std::string> window_labels() override {
    std::vector<std::string> labels;
    for (const auto& [label, window] : open) labels.push_back(label);
    return labels;
  }
  // Scripts are dropped, so the listener tests ask the event registry who would be reached instead
  // of watching for scripts.
  void run_script(const std::string&, const std::string&) override {}
  // "/NAME/BELOW..." for the folders a system has; none of "runtime".
  std::optional<std::string> system_folder(std::string_view name, std::span<const std::string> below) const override {
    if (name == "runtime") return std::nullopt;
    std::string path = "/" + std::string(name);
    // For "cache" with the parts "com.lumaroc.test" and "logs" this builds
    // "/cache/com.lumaroc.test/logs", so the result shows exactly which folder and which parts the
    // core asked for.
    for (const std::string& part : below) path += "/" + part;
    return path;
  }
  void release_window(const std::string& label) override {
    released.push_back(label);
    // From here on window() answers null for the label and window_labels() leaves it out, so the
    // fake reports no windows once both have been released.
    open.erase(label);
  }
  void quit() override { ++quits; }
  void note_refused_message(std::optional<std::string_view> page, std::string_view reason) override {
    // Written as "PAGE: REASON", the form the refusal test puts together again for its comparison.
    notes.push_back(std::string(page.value_or("(no page)")) + ": " + std::string(reason));
  }

  std::map<std::string, BackendWindow*> open;
  std::vector<std::string> notes;  // the refusals the backend's log would show
  std::vector<std::string> released;
  int quits = 0;
};

// The configuration's span only points at the window and does not copy it, so both are statics and
// the window is initialized first. The identifier set here turns up again in the expected base
// directories.
const AppConfig& config() {
  static const WindowConfig window = [] {
    WindowConfig w;
    w.label = "main";
    w.url = "index.html";
    return w;
  }();
  static const AppConfig c = [] {
    AppConfig a;
    a.identifier = "com.lumaroc.test";
    a.windows = std::span(&window, 1);
    a.content_origin = server::kSchemeOrigin;
    return a;
  }();
  return c;
}

// Two open windows and a started core whose application answers just one command of its own. Each
// test makes a new one, so listeners, notes and released labels do not carry over.
struct Fixture {
  Fixture() {
    primitives.open = {{"main", &main}, {"second", &second}};
    Builder builder;
    builder.invoke_handler([](InvokeRequest& request, Runtime&) {
      // Returning false declines the name, which then ends as not found. The reply to "ping"
      // carries the window's label, so a test can tell which window a call was routed for.
      if (request.command != "ping") return false;
      request.reply(json("pong@" + request.window_label));
      return true;
    });
    // The content is never asked for here; a stub stands in for the server.
    auto built = builder.build({&config(), &acl::compiled_grant(), [](std::string_view) { return ContentAnswer{}; }});
    EXPECT_TRUE(built.ok()) << built.error();
    app = std::move(built.value());
    // Closures run at once on the calling thread, and true reports them as accepted, so the tests
    // have no queue to drain.
    core.start(*app, [](std::function<void()> closure) {
      closure();
      return true;
    }, std::string(server::kSchemeOrigin));
  }

  // The order of the members matters. The primitives point at the windows and the core refers to
  // the primitives, so each is built after what it uses, and destruction in reverse takes the
  // application down while the core it was started on still exists.
  HandleOnlyWindow main, second;
  FakePrimitives primitives;
  BackendCore core{primitives};
  std::unique_ptr<App> app;
};

TEST(BridgeAcceptance, OnlyDocumentsOfTheOwnOriginReachTheBridge) {
  const std::pair<std::optional<std::string_view>, bool> cases[] = {
      {"lumaroc://localhost/zh/index.html", true},
      {"lumaroc://localhost/", true},
      {std::nullopt, false},  // the window or its page is gone
      {"lumaroc://localhost.example/", false},
      {"lumaroc://localhost", false},
      {"https://example.com/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [page, accepted] : cases) {
    EXPECT_EQ(accepts_bridge_call(page, &is_own), accepted) << page.value_or("(none)");
  }
}

TEST(BackendCore, RefusesOtherPagesBeforeDecodingAndRoutesTheOwnOnes) {
  Fixture f;
  const std::string refused(bridge::kRefusedText);
  struct Case {
    const char* label;
    std::optional<std::string_view> page;
    // What the decoder returns if the core calls it. The refused rows hold a valid call here, so
    // their refusal can only come from the page or the window.
    Result<bridge::Call> decoded;
    std::optional<json> value;  // nullopt: rejected with `error`
    std::string error;
    bool decodes;
  };
  // The row for "gone" has an acceptable page but no open window, and is refused like a foreign
  // page. A decoder's own error, "bad token", reaches the caller unchanged. "nope" decodes and is
  // routed, and fails only because nobody takes the name.
  const Case cases[] = {
      {"main", "https://example.com/", bridge::Call{"plugin:window|is_fullscreen", json::object()}, std::nullopt,
       refused, false},
      {"main", std::nullopt, bridge::Call{"ping", json::object()}, std::nullopt, refused, false},
      {"gone", "lumaroc://localhost/", bridge::Call{"ping", json::object()}, std::nullopt, refused, false},
      {"main", "lumaroc://localhost/", Error{"bad token"}, std::nullopt, "bad token", true},
      {"main", "lumaroc://localhost/", bridge::Call{"nope", json::object()}, std::nullopt, "Command nope not found",
       true},
      {"second", "lumaroc://localhost/zh/", bridge::Call{"ping", json::object()}, json("pong@second"), "", true},
  };
  for (const auto& c : cases) {
    // Decoding is passed in as a callback, so this flag can prove that a refused page's message
    // was never looked into.
    bool decoded = false;
    std::optional<CommandResult> answer;
    // The notes pile up over the rows, so each row counts from where the last one ended.
    const std::size_t notes = f.primitives.notes.size();
    f.core.receive_bridge_message(
        c.label, c.page,
        [&] {
          decoded = true;
          return c.decoded;
        },
        Reply([&](CommandResult r) { answer = std::move(r); }));
    EXPECT_EQ(decoded, c.decodes) << c.label;
    ASSERT_TRUE(answer) << c.label;
    // Every message answered without being routed is noted, with its page.
    const bool routed = c.decodes && c.decoded.ok();
    // A rejected call is not always a noted one: "nope" was routed and adds nothing, while "bad
    // token" was decoded but not routed and adds one note.
    ASSERT_EQ(f.primitives.notes.size(), notes + (routed ? 0 : 1)) << c.label;
    if (!routed) {
      // The count has just been shown to have grown by one, so the last note belongs to this row.
      EXPECT_EQ(f.primitives.notes.back(), std::string(c.page.value_or("(no page)")) + ": " + c.error) << c.label;
    }
    if (c.value) {
      ASSERT_TRUE(answer->ok()) << answer->error();
      EXPECT_EQ(answer->value(), *c.value);
    } else {
      ASSERT_FALSE(answer->ok()) << c.label;
      EXPECT_EQ(answer->error(), c.error);
    }
  }
}

// A relative address gets the origin and a slash in front; one with a scheme of its own is
// returned as it is, even when it lies outside the origin.
TEST(BackendCore, StartAddressesResolveUnderTheOwnOriginUnlessAbsolute) {
  Fixture f;
  EXPECT_EQ(f.core.start_address("index.html"), "lumaroc://localhost/index.html");
  EXPECT_EQ(f.core.start_address("zh/"), "lumaroc://localhost/zh/");
  EXPECT_EQ(f.core.start_address("http://127.0.0.1:1313/"), "http://127.0.0.1:1313/");
}

TEST(BackendCore, NavigationAllowList) {
  Fixture f;
  // "about:blank" may be navigated to although accepts_bridge_call refuses it, so a blank page can
  // be shown but cannot call the bridge. An empty address is not taken for a blank one.
  const std::pair<const char*, bool> navigations[] = {
      {"lumaroc://localhost/zh/", true},
      {"about:blank", true},
      {"lumaroc://localhost.example/", false},
      {"https://example.com/", false},
      {"", false},
  };
  for (const auto& [address, allowed] : navigations) EXPECT_EQ(f.core.may_navigate(address), allowed) << address;
}

TEST(BackendCore, BaseDirectoriesAreSystemFoldersOrTheApplicationsFolderBelowOne) {
  Fixture f;
  // "resource" and "executable" lead to the same folder. The names starting with "app" add the
  // identifier below a system folder, and appLog lies in the cache folder with "logs" added. Where
  // the system has no such folder the answer stays empty.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"home", "/home"},
      {"cache", "/cache"},
      {"resource", "/executable"},
      {"executable", "/executable"},
      {"appConfig", "/config/com.lumaroc.test"},
      {"appData", "/data/com.lumaroc.test"},
      {"appLocalData", "/localData/com.lumaroc.test"},
      {"appCache", "/cache/com.lumaroc.test"},
      {"appLog", "/cache/com.lumaroc.test/logs"},
      {"runtime", std::nullopt},  // the system has none
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(f.core.base_directory(name), path) << name;
}

TEST(BackendCore, ABackendsOwnAddressRuleReplacesTheAddressesUnderTheOrigin) {
  Fixture f;
  EXPECT_FALSE(f.core.is_own_address("lumaroc://localhost"));
  // Starting the same core again replaces its rule. The fixture gave no fourth argument, so until
  // now the default rule held, which wants a slash after the origin.
  f.core.start(*f.app, [](std::function<void()>) { return true; }, std::string(server::kSchemeOrigin),
               [](std::string_view address) { return address == "lumaroc://localhost"; });
  EXPECT_TRUE(f.core.is_own_address("lumaroc://localhost"));
  // This address was allowed under the default rule. That it is refused now shows that navigation
  // asks the new rule too, and that the new rule is not merely added to the old one.
  EXPECT_FALSE(f.core.may_navigate("lumaroc://localhost/zh/"));
}

// Records the steps of a run; `failing` names the step that fails.
class RecordingSteps final : public BackendCore::RunSteps {
 public:
  // An empty `failing` matches no step, since every step has a non-empty name, so the run goes
  // through to its end.
  RecordingSteps(BackendCore& core, std::string failing) : core_(core), failing_(std::move(failing)) {}
  // Opening is where the core is started, here on the application being run in place of the
  // fixture's own. It happens before the step can fail, so the core is started in the "open" row
  // as well.
  Status open(App& app) override {
    core_.start(app, [](std::function<void()>) { return true; }, std::string(server::kSchemeOrigin));
    return step("open");
  }
  Status create_window(const WindowConfig& window) override { return step("window " + std::string(window.label)); }
  Status windows_created() override { return step("windows created"); }
  // The error returned here becomes the outcome of the whole run, so the run ends without an exit
  // code.
  Result<int> fail(const std::string& text) override {
    steps.push_back("fail: " + text);
    return Error{text};
  }
  int loop() override {
    steps.push_back("loop");
    // An arbitrary exit code, which the run must pass on unchanged.
    return 7;
  }
  void close() override { steps.push_back("close"); }

  std::vector<std::string> steps;

 private:
  // The name is recorded before the failure is decided, so a failing step still shows in the list,
  // right before "fail: ...".
  Status step(const std::string& name) {
    steps.push_back(name);
    if (name == failing_) return Error{name + " failed"};
    return {};
  }
  BackendCore& core_;
  std::string failing_;
};

TEST(BackendCore, RunsTheBackendsStepsInOrderAndEndsAFailureThroughFail) {
  using Steps = std::vector<std::string>;
  // Setup runs once the windows exist and before the ready event, and the exit event comes between
  // the loop's return and close. A failure in open returns directly; a later one goes through
  // fail, after which neither setup, the loop, the events nor close runs.
  const std::pair<std::string, Steps> cases[] = {
      {"", {"open", "window main", "windows created", "setup", "ready", "loop", "exit", "close"}},
      {"open", {"open"}},  // nothing to undo yet
      {"window main", {"open", "window main", "fail: window main failed"}},
      {"windows created", {"open", "window main", "windows created", "fail: windows created failed"}},
  };
  for (const auto& [failing, expected] : cases) {
    // A new fixture for each row, declared before the steps because they keep a reference to its
    // core.
    Fixture f;
    RecordingSteps steps(f.core, failing);
    Builder builder;
    builder.setup([&steps](App&) -> Status {
      steps.steps.push_back("setup");
      return {};
    });
    // The run gets an application of its own, since the fixture's was built without the setup hook
    // that has to be recorded.
    auto built = builder.build({&config(), &acl::compiled_grant(), [](std::string_view) { return ContentAnswer{}; }});
    ASSERT_TRUE(built.ok()) << built.error();
    const Result<int> code = f.core.run(*built.value(), [&steps](RunEvent event) {
      if (event == RunEvent::ready) steps.steps.push_back("ready");
      if (event == RunEvent::exit) steps.steps.push_back("exit");
    }, steps);
    EXPECT_EQ(steps.steps, expected) << failing;
    EXPECT_EQ(code.ok(), failing.empty()) << failing;
    if (code.ok()) {
      EXPECT_EQ(code.value(), 7);
    }
  }
}

// The windows a "tick" event reaches.
std::vector<std::string> windows_reached(BackendCore& core) {
  // Looks up the deliveries without carrying them out, so a listener can be checked without a page
  // to receive anything.
  std::vector<std::string> out;
  for (const auto& d : core.events().deliveries("tick", nullptr)) out.push_back(d.window);
  return out;
}

const json kAnyTarget = {{"kind", "Any"}};

TEST(BackendCore, ANewDocumentDropsItsWindowsListeners) {
  Fixture f;
  f.core.events().listen("main", "tick", kAnyTarget, 1);
  f.core.events().listen("second", "tick", kAnyTarget, 2);
  // The old document's callbacks are gone with it, so its listeners must go too. Those of the
  // other window stay, though they listen for the same event.
  f.core.page_changed("main");
  EXPECT_EQ(windows_reached(f.core), std::vector<std::string>{"second"});
}

TEST(BackendCore, AClosedWindowDropsItsListenersAndIsReleased) {
  Fixture f;
  f.core.events().listen("main", "tick", kAnyTarget, 1);
  f.core.events().listen("second", "tick", kAnyTarget, 2);
  f.core.window_destroyed("second");
  // Clearing the shared handle is what makes a command context still holding it answer "the window
  // is gone" instead of using a dead window.
  EXPECT_EQ(f.second.handle->load(), nullptr);
  EXPECT_NE(f.main.handle->load(), nullptr);
  EXPECT_EQ(windows_reached(f.core), std::vector<std::string>{"main"});
  EXPECT_EQ(f.primitives.released, std::vector<std::string>{"second"});
  // "main" is still open, so closing one window must not end the application.
  EXPECT_EQ(f.primitives.quits, 0);
}

// Two windows are closed but quit is called once, when none is left. The first closing must not
// count, and the last must not ask twice.
TEST(BackendCore, ClosingTheLastWindowQuits) {
  Fixture f;
  f.core.events().listen("main", "tick", kAnyTarget, 1);
  f.core.window_destroyed("second");
  f.core.window_destroyed("main");
  EXPECT_EQ(f.main.handle->load(), nullptr);
  EXPECT_TRUE(windows_reached(f.core).empty());
  EXPECT_EQ(f.primitives.quits, 1);
}

}  // namespace
}  // namespace lumaroc::shell
