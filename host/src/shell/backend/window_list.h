// A backend's windows in order of creation. A record stays in the list after
// its window is destroyed; lookups see open windows only. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumaroc::shell {

// Record: has a `label` and `bool is_open() const`.
template <class Record>
class WindowList {
 public:
  Record& add(std::unique_ptr<Record> record) {
    records_.push_back(std::move(record));
    return *records_.back();
  }

  // The open window with `label`, or null.
  Record* find(std::string_view label) const {
    for (const auto& r : records_) {
      if (r->label == label && r->is_open()) return r.get();
    }
    return nullptr;
  }

  std::vector<std::string> open_labels() const {
    std::vector<std::string> labels;
    for (const auto& r : records_) {
      if (r->is_open()) labels.push_back(r->label);
    }
    return labels;
  }

  bool any_open() const {
    for (const auto& r : records_) {
      if (r->is_open()) return true;
    }
    return false;
  }

  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<std::unique_ptr<Record>> records_;
};

}  // namespace lumaroc::shell
