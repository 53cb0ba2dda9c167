// Looking up a command key in the resolved grant.
#include "shell/acl/acl.h"

#include <algorithm>

namespace lumaroc::shell::acl {

namespace {

// Glob match where "*" matches any run of characters.
bool glob_match(std::string_view pattern, std::string_view text) {
  // star remembers the latest "*" in the pattern, and mark the text position up to which that star
  // has matched so far.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes behind it.
      // With "a*c" and "abcc", the star first takes "b", then "bc", and the last "c" completes the
      // match.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars may match nothing, so "main*" accepts "main".
  return p == pattern.size();
}

const ResolvedCommand* find(std::span<const ResolvedCommand> table, std::string_view key) {
  // The binary search needs the table sorted by key; in an unsorted one an entry could be missed,
  // including a denial.
  const auto it = std::lower_bound(table.begin(), table.end(), key,
                                   [](const ResolvedCommand& entry, std::string_view k) { return entry.key < k; });
  return it != table.end() && it->key == key ? &*it : nullptr;
}

// A reference applies when either its window or its web view patterns match; empty pattern lists
// match nothing.
bool matches(const ResolvedCommand* entry, std::string_view window, std::string_view webview, bool local) {
  if (entry == nullptr) return false;
  for (const auto& ref : entry->refs) {
    if (ref.local_only && !local) continue;
    const bool window_ok = std::any_of(ref.windows.begin(), ref.windows.end(),
                                       [&](std::string_view pattern) { return glob_match(pattern, window); });
    const bool webview_ok = std::any_of(ref.webviews.begin(), ref.webviews.end(),
                                        [&](std::string_view pattern) { return glob_match(pattern, webview); });
    if (window_ok || webview_ok) return true;
  }
  return false;
}

}  // namespace

std::string command_key(std::string_view group, std::string_view command) {
  constexpr std::string_view kCore = "core:";
  // "core:window" and "is-fullscreen" give "plugin:window|is-fullscreen"; a group without the
  // prefix is used unchanged.
  if (group.starts_with(kCore)) group.remove_prefix(kCore.size());
  std::string key = "plugin:";
  key.append(group).append("|").append(command);
  return key;
}

bool is_allowed(const ResolvedGrant& grant, std::string_view key, std::string_view window_label,
                std::string_view webview_label, bool local_origin) {
  // Denials are checked first and win over any grant. A key in neither list is refused, because a
  // null entry matches nothing.
  if (matches(find(grant.denied, key), window_label, webview_label, local_origin)) return false;
  return matches(find(grant.allowed, key), window_label, webview_label, local_origin);
}

std::string not_allowed_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not allowed by ACL");
  return text;
}

}  // namespace lumaroc::shell::acl
