// The window and web-view built-ins every backend shares, over a fake
// native window: which window a call targets, the answers' shapes, the
// argument errors, and which native change each command makes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/backend/backend_core.h"

namespace lumaroc::shell {
namespace {

using nlohmann::json;

// Drives the window and web-view built-ins through BackendCore with a fake native window behind
// it. A command goes in with its arguments and the caller's label, the core looks up the target
// through FakePrimitives, and the command then reads or changes that FakeWindow. Queries answer
// fixed values, while changes are only recorded as text in `calls`, so a change does not show in
// later queries. Tests that need another state set `flags` or `web_view` by hand before the
// command. The core is never started here, since these commands need no application.
class FakeWindow final : public BackendWindow {
 public:
  std::shared_ptr<std::atomic<void*>> shared_handle() override { return nullptr; }
  std::string title() override { return "Lumaroc"; }
  bool prefers_dark_theme() override { return true; }
  double scale_factor() override { return 1.5; }
  // Differs from the outer area in all four numbers, so a query that reads the wrong rectangle
  // cannot pass by chance.
  PixelRect inner_area() override { return {10, 40, 1200, 800}; }
  PixelRect outer_area() override { return {8, 8, 1204, 834}; }
  // A flag no test has set is created as false by the map's lookup, so a window starts with every
  // flag off.
  bool flag(WindowFlag which) override { return flags[which]; }
  std::optional<MonitorInfo> current_monitor() override { return monitor; }
  std::optional<MonitorInfo> primary_monitor() override { return monitor; }
  std::vector<MonitorInfo> available_monitors() override { return {monitor}; }
  std::optional<MonitorInfo> monitor_at(double x, double y) override {
    // Recorded although it changes nothing, since the empty answer could not show which point was
    // asked for.
    calls.push_back("monitor_at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return std::nullopt;
  }
  PixelPoint cursor_position() override { return {3.5, 4}; }
  void set_maximized(bool on) override { calls.push_back(on ? "maximize" : "restore"); }
  void set_fullscreen(bool on) override { calls.push_back(on ? "fullscreen" : "windowed"); }
  void set_background(const Rgba& c) override {
    calls.push_back("background " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
                    "," + std::to_string(c.a));
  }
  bool has_web_view() override { return web_view; }
  PixelRect web_view_area() override { return {0, 0, 1200, 800}; }
  void toggle_devtools() override { calls.push_back("devtools"); }

  std::map<WindowFlag, bool> flags;
  // The work area is 40 lower than the full area, 1040 against 1080, so mixing up the two shows in
  // the answer.
  MonitorInfo monitor{"DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1};
  bool web_view = true;
  std::vector<std::string> calls;
};

class FakePrimitives final : public BackendCore::BackendPrimitives {
 public:
  BackendWindow* window(std::string_view label) override {
    const auto it = windows.find(std::string(label));
    return it != windows.end() ? it->second : nullptr;
  }
  // A fixed list that does not read the map, so it has to match the labels the fixture registers.
  std::vector<std::string> window_labels() override { return {"main", "second"}; }
  void run_script(const std::string&, const std::string&) override {}
  std::optional<std::string> system_folder(std::string_view, std::span<const std::string>) const override {
    return std::nullopt;
  }
  void release_window(const std::string&) override {}
  void quit() override {}

  std::map<std::string, FakeWindow*> windows;
};

// The windows come first, then the primitives that point at them, then the core that refers to the
// primitives, so nothing is used before it is built or after it is gone.
struct Fixture {
  Fixture() { natives.windows = {{"main", &main}, {"second", &second}}; }
  FakeWindow main, second;
  FakePrimitives natives;
  BackendCore core{natives};
};

TEST(WindowCommands, QueriesAnswerTheNativeWindowsValues) {
  Fixture f;
  f.main.flags[WindowFlag::maximized] = true;
  f.main.flags[WindowFlag::closable] = true;
  // Each rectangle is split into a size and a position, for the monitor itself and again for its
  // work area.
  const json monitor = {{"name", "DISPLAY1"},
                        {"size", {{"width", 1920}, {"height", 1080}}},
                        {"position", {{"x", 0}, {"y", 0}}},
                        {"workArea", {{"size", {{"width", 1920}, {"height", 1040}}}, {"position", {{"x", 0}, {"y", 0}}}}},
                        {"scaleFactor", 1}};
  // The braces around "main" and "second" make an array; nlohmann's json makes an object only when
  // every element is a pair starting with a string. is_fullscreen answers false because its flag
  // was never set.
  const std::pair<const char*, json> cases[] = {
      {"get_all_windows", json{"main", "second"}},
      {"scale_factor", 1.5},
      {"title", "Lumaroc"},
      {"theme", "dark"},
      {"inner_size", {{"width", 1200}, {"height", 800}}},
      {"inner_position", {{"x", 10}, {"y", 40}}},
      {"outer_size", {{"width", 1204}, {"height", 834}}},
      {"outer_position", {{"x", 8}, {"y", 8}}},
      {"is_maximized", true},
      {"is_closable", true},
      {"is_fullscreen", false},
      {"current_monitor", monitor},
      {"available_monitors", json::array({monitor})},
      {"cursor_position", {{"x", 3.5}, {"y", 4}}},
  };
  for (const auto& [command, expected] : cases) {
    const CommandResult result = f.core.window_command(command, json::object(), "main");
    ASSERT_TRUE(result.ok()) << command << ": " << result.error();
    EXPECT_EQ(result.value(), expected) << command;
  }
  EXPECT_EQ(f.core.webview_command("webview_size", json::object(), "main").value(),
            (json{{"width", 1200}, {"height", 800}}));
  // The label moves the question from the calling window to "second", and the answer lists only
  // that window's view.
  EXPECT_EQ(f.core.webview_command("get_all_webviews", {{"label", "second"}}, "main").value(),
            json::array({{{"label", "second"}, {"windowLabel", "second"}}}));
}

TEST(WindowCommands, TheLabelArgumentPicksTheWindowElseTheCaller) {
  Fixture f;
  // Without its web view "second" still takes window commands, as the call below shows; only the
  // web-view commands need one.
  f.second.web_view = false;
  ASSERT_TRUE(f.core.window_command("set_fullscreen", {{"value", true}}, "main").ok());
  ASSERT_TRUE(f.core.window_command("set_fullscreen", {{"label", "second"}, {"value", false}}, "main").ok());
  EXPECT_EQ(f.main.calls, std::vector<std::string>{"fullscreen"});
  EXPECT_EQ(f.second.calls, std::vector<std::string>{"windowed"});
}

TEST(WindowCommands, AMissingWindowOrWebViewIsNotFound) {
  Fixture f;
  f.second.web_view = false;
  // The target may be missing by the label argument or by the caller's own label, with the same
  // result. For web-view commands an unknown window and a window without a web view are not told
  // apart.
  const struct {
    bool webview;
    json args;
    std::string caller;
    std::string error;
  } failures[] = {
      {false, {{"label", "ghost"}}, "main", "window not found"},
      {false, json::object(), "ghost", "window not found"},
      {true, {{"label", "ghost"}}, "main", "webview not found"},
      {true, {{"label", "second"}}, "main", "webview not found"},  // a window without its web view
  };
  for (const auto& c : failures) {
    const CommandResult result = c.webview ? f.core.webview_command("webview_size", c.args, c.caller)
                                           : f.core.window_command("title", c.args, c.caller);
    ASSERT_FALSE(result.ok()) << c.args.dump();
    EXPECT_EQ(result.error(), c.error) << c.args.dump();
  }
}

TEST(WindowCommands, ChangesAndTheirArgumentErrors) {
  Fixture f;
  struct Case {
    const char* command;
    json args;
    std::vector<std::string> calls;  // on the window, in order
    const char* error;               // empty: answers null
  };
  // Leaving out the colour paints opaque white, but a colour that cannot be read is an error and
  // paints nothing. Arguments are checked before the window is touched, so rows with an argument
  // error expect no calls. set_simple_fullscreen makes the same native change as set_fullscreen.
  const Case cases[] = {
      {"set_background_color", json::object(), {"background 255,255,255,255"}, ""},
      {"set_background_color", {{"color", {1, 2, 3}}}, {"background 1,2,3,255"}, ""},
      {"set_background_color", {{"color", "red"}}, {}, "invalid args"},
      {"set_simple_fullscreen", {{"value", true}}, {"fullscreen"}, ""},
      {"set_fullscreen", json::object(), {}, "invalid args `value` for command `set_fullscreen`"},
      {"monitor_from_point", {{"x", 5}, {"y", 6}}, {"monitor_at 5,6"}, ""},
      {"monitor_from_point", {{"x", 5}}, {}, "invalid args `y` for command `monitor_from_point`"},
      {"internal_toggle_maximize", json::object(), {}, ""},  // not maximizable: nothing happens
      {"set_size", json::object(), {}, "plugin:window|set_size is not supported by this reader"},
  };
  for (const Case& c : cases) {
    // The window is shared by all rows, so the calls of the row before must be cleared first.
    f.main.calls.clear();
    const CommandResult result = f.core.window_command(c.command, c.args, "main");
    EXPECT_EQ(f.main.calls, c.calls) << c.command << " " << c.args.dump();
    if (*c.error == '\0') {
      ASSERT_TRUE(result.ok()) << c.command << ": " << result.error();
      if (std::string(c.command) != "monitor_from_point") {
        EXPECT_EQ(result.value(), json(nullptr)) << c.command;
      }
    } else {
      ASSERT_FALSE(result.ok()) << c.command;
      // Finding the text at position 0 means the error starts with it, so a row need not give the
      // whole message.
      EXPECT_EQ(result.error().rfind(c.error, 0), 0u) << result.error();
    }
  }
}

TEST(WindowCommands, TheInternalTogglesFollowTheWindowsFlags) {
  Fixture f;
  f.main.flags[WindowFlag::maximizable] = true;
  f.core.window_command("internal_toggle_maximize", json::object(), "main");
  // The fake does not change its flags when it is maximized, so the test sets the new state
  // itself. The same command then restores the window instead of maximizing it again.
  f.main.flags[WindowFlag::maximized] = true;
  f.core.window_command("internal_toggle_maximize", json::object(), "main");
  f.core.webview_command("internal_toggle_devtools", json::object(), "main");
  EXPECT_EQ(f.main.calls, (std::vector<std::string>{"maximize", "restore", "devtools"}));
}

TEST(WindowCommands, UnsupportedWebViewCommandsSaySo) {
  Fixture f;
  const CommandResult unknown = f.core.webview_command("set_webview_zoom", json::object(), "main");
  ASSERT_FALSE(unknown.ok());
  // The command was passed without its group, but the error names it in full, with the prefix a
  // page would use.
  EXPECT_EQ(unknown.error(), "plugin:webview|set_webview_zoom is not supported by this reader");
}

}  // namespace
}  // namespace lumaroc::shell
