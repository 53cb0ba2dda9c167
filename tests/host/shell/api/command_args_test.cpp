// Invalid-arguments texts and the path built-ins, without a window.
#include <gtest/gtest.h>

#include "shell/api/command_args.h"
#include "shell/builtins/builtins.h"
#include "support/fake_host.h"

namespace lumaroc::shell {
namespace {

using nlohmann::json;

// Exercises argument reading together with the path and event built-ins, calling string_arg,
// path_command and run_builtin directly, so neither a grant nor a window takes part. Most tests
// run a table of cases through one call and compare the answer or the error text. A null means
// opposite things in two of the tables: in the path table a null expectation stands for failure,
// in the event table a null error stands for success. Rows of one table share a single FakeHost,
// so an earlier listen is still in place when later rows run.
const std::string kMissingColor =
    "invalid args `color` for command `prewarm_window`: command prewarm_window missing required key color";

TEST(CommandArgs, AMissingKeyNamesTheCommandAndTheKey) {
  auto missing = string_arg(json::object(), "prewarm_window", "color");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), kMissingColor);
}

// A null in place of the arguments gives exactly the text of a missing key, so a caller need not
// check for an object before asking for one.
TEST(CommandArgs, ArgumentsThatAreNotAnObjectReadAsAnEmptyOne) {
  EXPECT_EQ(string_arg(json(nullptr), "prewarm_window", "color").error(), kMissingColor);
}

TEST(CommandArgs, AMistypedValueNamesWhatItIs) {
  // Numbers and booleans are quoted in the text, while null, arrays and objects are named by kind
  // only, so the contents of a large argument never end up in the error.
  const std::pair<json, const char*> mistyped[] = {
      {5, "invalid type: integer `5`, expected a string"},
      {-1.5, "invalid type: floating point `-1.5`, expected a string"},
      {true, "invalid type: boolean `true`, expected a string"},
      {nullptr, "invalid type: null, expected a string"},
      {json::array({1}), "invalid type: sequence, expected a string"},
      {json::object(), "invalid type: map, expected a string"},
  };
  for (const auto& [value, detail] : mistyped) {
    // The part naming the key and the command is the same as for a missing key; only the detail
    // after the colon depends on the value.
    auto result = string_arg(json{{"color", value}}, "prewarm_window", "color");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::string("invalid args `color` for command `prewarm_window`: ") + detail);
  }
}

TEST(CommandArgs, AStringValueIsReadAndOtherKeysIgnored) {
  auto ok = string_arg(json{{"color", "#fff"}, {"x", 1}}, "prewarm_window", "color");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.value(), "#fff");
}

TEST(PathBuiltins, AnswerOrFailLikeTheirNamesSay) {
  test_support::FakeHost host;
  struct Case {
    const char* command;
    json args;
    json expected;  // a string answer, or null for "fails"
  };
  // Joining also normalizes: "b/../c" shrinks to "c" and the trailing slash goes, giving "a/c/d",
  // while a later absolute part discards what came before it. A path without a parent, an
  // extension or a last name fails instead of answering an empty string, and extname gives only
  // the last extension, without its dot.
  const Case cases[] = {
      {"join", {{"paths", {"a", "b/../c", "d/"}}}, "a/c/d"},
      {"join", {{"paths", {"a", "/abs"}}}, "/abs"},
      {"normalize", {{"path", "/x/./y/../z//"}}, "/x/z"},
      {"normalize", {{"path", ""}}, "."},
      {"is_absolute", {{"path", "/x"}}, true},
      {"is_absolute", {{"path", "x"}}, false},
      {"dirname", {{"path", "/a/b/c.txt"}}, "/a/b"},
      {"dirname", {{"path", "c.txt"}}, nullptr},
      {"extname", {{"path", "/a/b.tar.gz"}}, "gz"},
      {"extname", {{"path", "/a/b"}}, nullptr},
      {"basename", {{"path", "/a/b.txt"}}, "b.txt"},
      {"basename", {{"path", "/a/b.txt"}, {"ext", ".txt"}}, "b"},
      {"basename", {{"path", "/"}}, nullptr},
      {"resolve_directory", {{"directory", "home"}, {"path", "docs/../x"}}, "/home/reader/x"},
      {"resolve_directory", {{"directory", "nowhere"}}, nullptr},
      {"basename", {{"path", 3}}, nullptr},
  };
  for (const auto& c : cases) {
    const CommandResult result = path_command(host, c.command, c.args);
    // Only null marks an expected failure. The false expected from is_absolute is a real answer
    // and takes the comparing branch.
    if (c.expected.is_null()) {
      EXPECT_FALSE(result.ok()) << c.command << " " << c.args.dump();
    } else {
      ASSERT_TRUE(result.ok()) << c.command << " " << c.args.dump() << ": " << result.error();
      EXPECT_EQ(result.value(), c.expected) << c.command << " " << c.args.dump();
    }
  }
}

TEST(Builtins, UnsupportedGroupsSaySo) {
  test_support::FakeHost host;
  // The result has two layers: an empty one means the key is no built-in, a filled one holds the
  // answer or the error. Both are tested before the error is read.
  auto menu = run_builtin(host, "plugin:menu|new", json::object(), "main");
  ASSERT_TRUE(menu && !menu->ok());
  EXPECT_EQ(menu->error(), "plugin:menu|new is not supported by this reader");
}

TEST(Builtins, UnknownKeysAreNotBuiltins) {
  test_support::FakeHost host;
  // The "plugin:" prefix alone does not make a key a built-in, and an empty result is not an
  // error: it leaves the name for someone else to take.
  EXPECT_FALSE(run_builtin(host, "plugin:log|log", json::object(), "main"));
  EXPECT_FALSE(run_builtin(host, "get_fullscreen_state", json::object(), "main"));
}

// Malformed numbers and targets from a page are refused with a text, never
// cast or thrown.
TEST(EventBuiltins, RefuseMalformedHandlersAndTargets) {
  test_support::FakeHost host;
  struct Case {
    const char* command;
    json args;
    const char* error;  // prefix of the refusal, or null for success
  };
  // A handler must be a whole, non-negative number, so -1, 1.5 and 1e300 are all refused. A target
  // may be left out of listen, and emit_to takes either a plain string or an object, but a kind or
  // label inside it must be text.
  const Case cases[] = {
      {"listen", {{"event", "e"}, {"handler", 3}}, nullptr},
      {"listen", {{"event", "e"}, {"handler", 3}, {"target", {{"kind", "Window"}, {"label", "main"}}}}, nullptr},
      {"listen", {{"event", "e"}, {"handler", -1}},
       "invalid args `handler` for command `listen`: invalid type: integer `-1`, expected a non-negative integer"},
      {"listen", {{"event", "e"}, {"handler", 1e300}}, "invalid args `handler` for command `listen`: invalid type: floating"},
      {"listen", {{"event", "e"}, {"handler", 1.5}}, "invalid args `handler`"},
      {"listen", {{"event", "e"}, {"handler", 3}, {"target", {{"kind", 1}}}}, "invalid args `target` for command `listen`"},
      {"listen", {{"event", "e"}, {"handler", 3}, {"target", 7}}, "invalid args `target`"},
      {"unlisten", {{"event", "e"}, {"eventId", -2}}, "invalid args `eventId` for command `unlisten`"},
      {"emit_to", {{"event", "e"}, {"target", {{"label", 5}}}}, "invalid args `target` for command `emit_to`"},
      {"emit_to", {{"event", "e"}, {"target", {{"label", "main"}}}}, nullptr},
      {"emit_to", {{"event", "e"}, {"target", "main"}}, nullptr},
  };
  for (const auto& c : cases) {
    // The key needs its group prefix here, yet the error texts name the bare command, such as
    // `listen`.
    const auto result = run_builtin(host, std::string("plugin:event|") + c.command, c.args, "main");
    ASSERT_TRUE(result) << c.command;
    if (c.error == nullptr) {
      EXPECT_TRUE(result->ok()) << c.command << " " << c.args.dump() << ": " << result->error();
    } else {
      ASSERT_FALSE(result->ok()) << c.command << " " << c.args.dump();
      // Only the beginning is compared, so a row may stop early, as the one for 1e300 does before
      // the number is written out.
      EXPECT_TRUE(result->error().starts_with(c.error)) << result->error();
    }
  }
}

}  // namespace
}  // namespace lumaroc::shell
