// One call of a page through the script bridge, and the handler type the
// application gives the framework for calls that are not built-in commands.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/api/command_context.h"

namespace lumaroc::shell {

// The one-shot channel back to the calling page. Copies share one channel;
// the first answer is sent and later ones are ignored. Safe to answer from
// any thread (the sender marshals to the UI thread). A call whose channels
// all go away unanswered is answered with kDroppedText.
class Reply {
 public:
  static constexpr const char* kDroppedText = "the command ended without an answer";

  Reply() = default;
  explicit Reply(std::function<void(CommandResult)> send) : state_(std::make_shared<State>(std::move(send))) {}

  void operator()(CommandResult result) const {
    if (state_ && !state_->answered.exchange(true)) state_->send(std::move(result));
  }

 private:
  struct State {
    explicit State(std::function<void(CommandResult)> s) : send(std::move(s)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      if (!answered.exchange(true) && send) send(Error{kDroppedText});
    }
    std::function<void(CommandResult)> send;
    std::atomic<bool> answered{false};
  };
  std::shared_ptr<State> state_;
};

struct InvokeRequest {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  std::string window_label;
  Reply reply;
};

// What the framework offers an invoke handler.
class Runtime {
 public:
  virtual ~Runtime() = default;
  // The host objects of a command called from `window_label`.
  virtual CommandContext command_context(const std::string& window_label) = 0;
  // Runs `task` on the worker pool (created on first use).
  virtual void spawn(std::function<void()> task) = 0;
};

// Takes the request (answering it now or later) and returns true, or
// returns false and leaves it untouched: the framework then rejects the
// call with "Command NAME not found".
using InvokeHandler = std::function<bool(InvokeRequest& request, Runtime& runtime)>;

std::string not_found_text(const std::string& command);

}  // namespace lumaroc::shell
