// Building the application's context (configuration, capability grant,
// bundle) on a thread of its own with a large stack.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "shell/api/app.h"

namespace lumaroc {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
inline constexpr const char* kContextThreadName = "generated shell context creation";

// Why the context could not be had.
struct ContextThreadFailed {
  std::string system_error;  // the thread could not be created
};
struct ContextBuildFailed {};  // the build itself failed on its thread

using ContextOutcome = std::variant<shell::Context, ContextThreadFailed, ContextBuildFailed>;

// Runs `build` on a new thread named kContextThreadName (as far as the
// system's name length allows) with a kContextThreadStack stack and waits
// for it.
ContextOutcome build_context_on_thread(const std::function<shell::Context()>& build);

}  // namespace lumaroc
