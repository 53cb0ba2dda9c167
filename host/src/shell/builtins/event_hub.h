// Event listeners of pages, and which of them an emitted event reaches.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumaroc::shell {

class EventHub {
 public:
  struct Delivery {
    std::string window;        // the page to call
    std::uint64_t handler = 0;  // the page's callback number
    std::uint64_t event_id = 0;
  };

  // Registers a listener of the page in `window`; `target` is the bridge's
  // {kind: "Any"|"AnyLabel"|"Window"|"Webview", label}. Returns its id.
  std::uint64_t listen(const std::string& window, const std::string& event, const nlohmann::json& target,
                       std::uint64_t handler);
  void unlisten(const std::string& window, const std::string& event, std::uint64_t event_id);
  // A page went away (navigation, reload): its listeners go with it.
  void clear_window(const std::string& window);

  // Listeners an event emitted to everyone, or to `target_label`, reaches.
  std::vector<Delivery> deliveries(const std::string& event, const std::string* target_label) const;

  static bool valid_event_name(std::string_view name);

 private:
  struct Listener {
    std::string window;
    std::string event;
    std::string target_label;  // empty: any target
    std::uint64_t handler;
    std::uint64_t id;
  };
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace lumaroc::shell
