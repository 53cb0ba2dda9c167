// The resolved capability grant: what it holds and what the check allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/acl/acl.h"

namespace lumaroc::shell::acl {
namespace {

// Pins down the compiled capability grant and the check that reads it. The first test fixes the
// grant's contents: its size, its order by key, what each reference is limited to and how many
// commands each plugin has. The next puts single calls to is_allowed, and the last two cover the
// texts built from a command's name.
TEST(ResolvedGrant, HoldsTheGrantedCommandsSortedWithOneReferenceEachButIsFullscreen) {
  const ResolvedGrant& grant = compiled_grant();
  ASSERT_EQ(grant.allowed.size(), 91u);
  EXPECT_TRUE(grant.denied.empty());
  EXPECT_TRUE(std::is_sorted(grant.allowed.begin(), grant.allowed.end(),
                             [](const auto& a, const auto& b) { return a.key < b.key; }));
  std::map<std::string, int> per_group;
  for (const auto& entry : grant.allowed) {
    const std::string key(entry.key);
    // The group is the text between the seven characters of "plugin:" and the bar. In
    // "plugin:window|is_fullscreen" the bar is at index 13, so this takes substr(7, 6), which is
    // "window".
    ++per_group[key.substr(7, key.find('|') - 7)];
    for (const auto& ref : entry.refs) {
      ASSERT_EQ(ref.windows.size(), 1u);
      EXPECT_EQ(ref.windows[0], "main");
      EXPECT_TRUE(ref.webviews.empty());
      EXPECT_TRUE(ref.local_only);
    }
    if (key == "plugin:window|is_fullscreen") {
      // Two permissions grant this command, and both are kept as references of one entry, in this
      // order. The size is asserted first because the next lines index into refs.
      ASSERT_EQ(entry.refs.size(), 2u);
      EXPECT_EQ(entry.refs[0].permission, "core:window:default");
      EXPECT_EQ(entry.refs[1].permission, "core:window:allow-is-fullscreen");
    } else {
      EXPECT_EQ(entry.refs.size(), 1u) << key;
    }
  }
  // These counts add up to the 91 asserted above, so granting one more command changes both
  // numbers.
  const std::map<std::string, int> expected = {{"app", 7},   {"event", 4},     {"image", 5},
                                               {"menu", 22}, {"path", 8},      {"resources", 1},
                                               {"tray", 11}, {"webview", 4},   {"window", 29}};
  EXPECT_EQ(per_group, expected);
}

TEST(ResolvedGrant, ChecksKeyWindowAndOrigin) {
  struct Case {
    const char* key;
    const char* window;
    bool local;
    bool allowed;
  };
  // Key, window and origin must all match. The last three rows each change one of them from the
  // passing is_fullscreen row, so a wrong answer there points at that one condition.
  const Case cases[] = {
      {"plugin:window|set_fullscreen", "main", true, true},
      {"plugin:window|set_simple_fullscreen", "main", true, true},
      {"plugin:window|set_background_color", "main", true, true},
      {"plugin:window|is_fullscreen", "main", true, true},
      {"plugin:window|set_size", "main", true, false},
      {"plugin:window|hide", "main", true, false},
      {"plugin:window|close", "main", true, false},
      {"plugin:window|set_decorations", "main", true, false},
      {"plugin:log|log", "main", true, false},
      {"plugin:window|is_fullscreen", "main", false, false},  // remote page
      {"plugin:window|is_fullscreen", "other", true, false},  // other window
      {"plugin:Window|is_fullscreen", "main", true, false},   // keys are case-sensitive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_allowed(compiled_grant(), c.key, c.window, c.window, c.local), c.allowed)
        << c.key << " " << c.window << " " << c.local;
  }
}

TEST(ResolvedGrant, TheRefusalTextNamesTheCommand) {
  EXPECT_EQ(not_allowed_text("plugin:window|hide"), "Command plugin:window|hide not allowed by ACL");
}

TEST(ResolvedGrant, CommandKeysJoinThePluginAndTheCommand) {
  // The "core:" prefix is dropped from the plugin name, while a plain name such as "log" is used
  // as it is.
  EXPECT_EQ(command_key("core:window", "is_fullscreen"), "plugin:window|is_fullscreen");
  EXPECT_EQ(command_key("log", "log"), "plugin:log|log");
}

}  // namespace
}  // namespace lumaroc::shell::acl
