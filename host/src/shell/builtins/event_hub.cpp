// Event listener bookkeeping for the event built-ins.
#include "shell/builtins/event_hub.h"

#include <algorithm>

namespace lumaroc::shell {

// Ids come from one counter that starts at 1 and only goes up, so an id is not handed out again
// after unlisten. A target that is not an object, or whose kind is "Any" or absent, leaves the
// label empty.
std::uint64_t EventHub::listen(const std::string& window, const std::string& event, const nlohmann::json& target,
                               std::uint64_t handler) {
  std::string label;
  if (target.is_object() && target.value("kind", "Any") != "Any") label = target.value("label", "");
  listeners_.push_back({window, event, label, handler, next_id_});
  return next_id_++;
}

void EventHub::unlisten(const std::string& window, const std::string& event, std::uint64_t event_id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.window == window && l.event == event && l.id == event_id; });
}

void EventHub::clear_window(const std::string& window) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.window == window; });
}

std::vector<EventHub::Delivery> EventHub::deliveries(const std::string& event, const std::string* target_label) const {
  std::vector<Delivery> out;
  for (const auto& l : listeners_) {
    if (l.event != event) continue;
    // A null target_label skips both tests, so an event sent to everyone reaches each listener of
    // that name. For an event sent to "b", a labelled listener must carry "b", whatever window it
    // lives in; an unlabelled one is reached only if its own window is "b".
    if (target_label != nullptr && !l.target_label.empty() && l.target_label != *target_label) continue;
    if (target_label != nullptr && l.target_label.empty() && l.window != *target_label) continue;
    out.push_back({l.window, l.handler, l.id});
  }
  return out;
}

bool EventHub::valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

}  // namespace lumaroc::shell
