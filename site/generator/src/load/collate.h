// Orders taxonomy terms by a language's standard collation (ICU).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumaroc::site {

// Compares two strings by the locale's collation (-1, 0, 1).
class Collator {
 public:
  // An ICU locale such as "zh" (pinyin) or "zh@collation=stroke"; empty
  // when ICU has no collator for it.
  static std::optional<Collator> open(const std::string& locale);
  void sort(std::vector<std::string>& items) const;
  int compare(const std::string& a, const std::string& b) const;

 private:
  struct Impl;
  explicit Collator(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace lumaroc::site
