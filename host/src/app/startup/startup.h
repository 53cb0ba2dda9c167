// The start-up routine: assembles the application, builds the generated
// context and runs the event loop. Never returns: the process ends with the
// event loop (exit code 0) or on a start-up failure (exit code 101, after
// a text on standard error).
#pragma once

namespace lumaroc {

[[noreturn]] void run();

inline constexpr int kStartupFailureExitCode = 101;

}  // namespace lumaroc
