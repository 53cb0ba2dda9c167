// What every backend shares: where a bridge call goes, the command context
// of a window, and the colour argument.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "shell/acl/acl.h"
#include "shell/api/command_args.h"
#include "shell/backend/route.h"
#include "shell/backend/window_context.h"
#include "support/fake_host.h"

namespace lumaroc::shell {
namespace {

using nlohmann::json;

// A host, and an application handler that takes "toggle_fullscreen" only.
class RouteCall : public ::testing::Test {
 protected:
  // Routes one call from `window` and returns its answer, if one came.
  std::optional<CommandResult> route(const InvokeHandler& with, const char* window, const char* command) {
    // The reply writes into this local, so it has to come before route_call returns. If none comes
    // the optional stays empty, which the callers check before reading it.
    std::optional<CommandResult> answer;
    route_call({acl::compiled_grant(), with, host, host}, window, command, json::object(),
               Reply([&](CommandResult r) { answer = std::move(r); }));
    return answer;
  }

  test_support::FakeHost host;
  std::vector<std::string> handled;
  // Names are compared exactly, so "Toggle_fullscreen" is declined. `handled` is filled only for a
  // call that is taken, which lets the tests see what never got this far.
  const InvokeHandler handler = [this](InvokeRequest& request, Runtime&) {
    if (request.command != "toggle_fullscreen") return false;
    handled.push_back(request.command + "@" + request.window_label);
    request.reply(json("done"));
    return true;
  };
};

TEST_F(RouteCall, BuiltinsPassTheGrantAndOtherNamesGoToTheHandler) {
  struct Case {
    const char* command;
    const char* window;
    std::optional<json> value;  // nullopt: rejected with `error`
    const char* error;
  };
  // "hide" is a built-in the grant leaves out, so it is rejected as not allowed rather than as not
  // found. An empty name is treated like any unknown one, which leaves two spaces in the text.
  const Case cases[] = {
      {"plugin:window|is_fullscreen", "main", json(true), ""},
      {"plugin:window|hide", "main", std::nullopt, "Command plugin:window|hide not allowed by ACL"},
      {"toggle_fullscreen", "main", json("done"), ""},
      {"Toggle_fullscreen", "main", std::nullopt, "Command Toggle_fullscreen not found"},
      {"", "main", std::nullopt, "Command  not found"},
  };
  for (const auto& c : cases) {
    const std::optional<CommandResult> answer = route(handler, c.window, c.command);
    ASSERT_TRUE(answer) << c.command;
    if (c.value) {
      ASSERT_TRUE(answer->ok()) << c.command << ": " << answer->error();
      EXPECT_EQ(answer->value(), *c.value) << c.command;
    } else {
      ASSERT_FALSE(answer->ok()) << c.command;
      EXPECT_EQ(answer->error(), c.error);
    }
  }
  // "hide" is missing from the native calls, so the grant is checked before the window is touched.
  // The handler saw neither of the built-ins, not even the refused one.
  EXPECT_EQ(host.native_calls, std::vector<std::string>{"is_fullscreen@main"});
  EXPECT_EQ(handled, std::vector<std::string>{"toggle_fullscreen@main"});
}

// A built-in that throws fails the call, answered once, instead of the host.
TEST_F(RouteCall, AThrowingBuiltinFailsTheCallOnce) {
  host.throw_next = true;
  // Counted apart from the stored answer, since a second answer would just overwrite the first and
  // go unnoticed.
  int answers = 0;
  std::optional<CommandResult> thrown;
  route_call({acl::compiled_grant(), handler, host, host}, "main", "plugin:window|is_fullscreen", json::object(),
             Reply([&](CommandResult r) {
               ++answers;
               thrown = std::move(r);
             }));
  EXPECT_EQ(answers, 1);
  ASSERT_TRUE(thrown && !thrown->ok());
  EXPECT_EQ(thrown->error(), "plugin:window|is_fullscreen failed: bad value");
  // A failed built-in is not offered to the application's handler as a second try.
  EXPECT_TRUE(handled.empty());
}

// An application without a handler rejects its own names instead of failing.
TEST_F(RouteCall, WithoutAHandlerTheApplicationsNamesAreNotFound) {
  const std::optional<CommandResult> answer = route(InvokeHandler(), "main", "toggle_fullscreen");
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(answer->error(), "Command toggle_fullscreen not found");
}

TEST(DeliverScript, CallsTheCallbackWithTheValue) {
  // The && makes the script do nothing in a document that does not define the callback, where a
  // plain call would raise an error.
  EXPECT_EQ(deliver_script(7, json{{"a", "</script>"}}),
            R"(window.__SHELL_DELIVER__ && window.__SHELL_DELIVER__(7, {"a":"</script>"});)");
}

// Written in ASCII; invalid UTF-8 from a command does not throw but is replaced.
TEST(DeliverScript, WritesAsciiAndReplacesInvalidUtf8) {
  EXPECT_EQ(deliver_script(1, json("\xff\u00e9")), R"(window.__SHELL_DELIVER__ && window.__SHELL_DELIVER__(1, "\ufffd\u00e9");)");
}

// A window context over a queue standing in for the UI loop.
class WindowContext : public ::testing::Test {
 protected:
  // Only the address of this variable matters: it plays the native window, and native_window()
  // must give back the same pointer.
  int native = 0;
  std::shared_ptr<std::atomic<void*>> handle = std::make_shared<std::atomic<void*>>(&native);
  std::deque<std::function<void()>> queue;
  // Set to false, it makes the poster below refuse closures, as a UI loop that has ended would.
  bool open = true;
  std::vector<std::string> painted;
  ManagedState managed;
  // Built from the members above, which therefore have to be declared before it. It shares the
  // handle, so a test can clear the handle after the context was made.
  CommandContext context = window_command_context(
      {"main", handle, &managed,
       [this](std::function<void()> closure) {
         // False tells the context that the closure will never run, which it reports as the
         // application shutting down.
         if (!open) return false;
         queue.push_back(std::move(closure));
         return true;
       },
       [this](const std::string& label, Rgba c) { painted.push_back(label + ":" + std::to_string(c.r)); }});
};

TEST_F(WindowContext, CarriesTheLabelTheStateAndTheNativeWindow) {
  EXPECT_EQ(context.window_label, "main");
  EXPECT_EQ(context.managed, &managed);
  ASSERT_TRUE(context.native_window().ok());
  EXPECT_EQ(context.native_window().value(), &native);
}

// Queued, not run: the background is set on the UI thread.
TEST_F(WindowContext, QueuesTheBackgroundForTheUiThread) {
  ASSERT_TRUE(context.set_background_color(Rgba{30, 30, 30, 255}).ok());
  EXPECT_TRUE(painted.empty());
  ASSERT_EQ(queue.size(), 1u);
  // The test plays the UI loop and runs the closure by hand. Until then success only meant that
  // the change was queued.
  queue.front()();
  EXPECT_EQ(painted, std::vector<std::string>{"main:30"});
}

TEST_F(WindowContext, RefusesTheBackgroundOnceTheLoopIsGone) {
  open = false;
  EXPECT_EQ(context.set_background_color(Rgba{}).error(), "the application is shutting down");
}

// With the loop gone as well, the gone window is what is reported.
TEST_F(WindowContext, FailsClearlyOnceTheWindowIsGone) {
  open = false;
  // The context was made while the handle was still set, so the errors below show that it is read
  // at the time of the call and not remembered.
  handle->store(nullptr);
  EXPECT_EQ(context.native_window().error(), "the window is gone");
  EXPECT_EQ(context.set_background_color(Rgba{}).error(), "the window is gone");
}

TEST_F(WindowContext, AnUnknownLabelHasNoWindow) {
  // A null handle counts as a closed window. The poster would accept a closure, so the refusal
  // comes from the handle alone, and the empty painter is never reached.
  CommandContext none = window_command_context({"ghost", nullptr, &managed, [](auto) { return true; }, {}});
  EXPECT_EQ(none.native_window().error(), "the window is gone");
  EXPECT_EQ(none.set_background_color(Rgba{}).error(), "the window is gone");
}

TEST(ColorValue, ReadsArraysAndObjectsOfChannels) {
  struct Case {
    json value;
    std::optional<Rgba> want;
  };
  // A missing alpha means 255. Fractions are rounded, not cut off: 127.6 gives 128. Channels
  // outside 0 to 255 are refused instead of clamped, as are channels given as text, too few
  // channels and colour strings.
  const Case cases[] = {
      {json::array({30, 30, 30}), Rgba{30, 30, 30, 255}},
      {json::array({1, 2, 3, 4}), Rgba{1, 2, 3, 4}},
      {json{{"r", 255}, {"g", 0}, {"b", 127.6}}, Rgba{255, 0, 128, 255}},
      {json{{"r", 1}, {"g", 2}, {"b", 3}, {"a", 0}}, Rgba{1, 2, 3, 0}},
      {json::array({256, 0, 0}), std::nullopt},
      {json::array({-1, 0, 0}), std::nullopt},
      {json::array({1, 2}), std::nullopt},
      {json::array({"1", 2, 3}), std::nullopt},
      {json{{"r", 1}, {"g", 2}}, std::nullopt},
      {json("#1e1e1e"), std::nullopt},
  };
  for (const auto& c : cases) {
    // The command name serves the error text only; the same key and command prefix is expected for
    // every kind of bad value.
    auto got = color_value(c.value, "set_background_color");
    if (c.want) {
      ASSERT_TRUE(got.ok()) << c.value.dump();
      EXPECT_EQ(got.value(), *c.want) << c.value.dump();
    } else {
      ASSERT_FALSE(got.ok()) << c.value.dump();
      EXPECT_TRUE(got.error().starts_with("invalid args `color` for command `set_background_color`: "))
          << got.error();
    }
  }
}

}  // namespace
}  // namespace lumaroc::shell
