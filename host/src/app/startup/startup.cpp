// Start-up: builder (setup step, managed FullscreenState, command
// dispatcher), the compiled-in context on its own thread, the bundle's lookup
// tables read in on another, the application, the event loop.
#include "app/startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include "app/commands/command_dispatcher.h"
#include "app/commands/command_table.h"
#include "app/fullscreen/fullscreen_state.h"
#include "app/startup/compiled_context.h"
#include "app/startup/context_thread.h"
#include "bundle/packed_tables.h"
#include "bundle/prefault.h"
#include "shell/api/app.h"

namespace lumaroc {

namespace {

// std::exit does not unwind the stack, so the locals of run() are not destroyed on this path.
[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::exit(kStartupFailureExitCode);
}

}  // namespace

void run() {
  shell::Builder builder;
  builder.setup([](shell::App&) { return shell::Status(); });
  if (shell::Status managed = builder.manage<FullscreenStateMutex>(); !managed) {
    fail("error while running shell application: " + managed.error());
  }
  builder.invoke_handler([](shell::InvokeRequest& request, shell::Runtime& runtime) {
    return dispatch_command(host_commands(), request, runtime);
  });

  // The first answers should not wait on page faults across the bundle's
  // lookup tables, which grow with the collection: read them in beside the
  // context build and the window's start. It only reads constant data and
  // hands nothing back; a system that refuses the thread only loses the head
  // start, so that is no start-up failure.
  std::jthread prefault;
  try {
    prefault = std::jthread([] { bundle::prefault_lookup(bundle::compiled_table()); });
  } catch (const std::system_error&) {
  }

  const ContextOutcome outcome = build_context_on_thread(&compiled_context);
  if (const auto* failed = std::get_if<ContextThreadFailed>(&outcome)) {
    fail("unable to create thread with 8MiB stack: " + failed->system_error);
  }
  if (std::holds_alternative<ContextBuildFailed>(outcome)) {
    fail("the generated Shell `Context` panicked during creation");
  }

  auto app = builder.build(std::get<shell::Context>(outcome));
  if (!app) fail("error while running shell application: " + app.error());

  const shell::Result<int> code = app.value()->run([](shell::RunEvent) {});
  if (!code) fail("Failed to setup app: " + code.error());
  app.value().reset();
  std::exit(code.value());
}

}  // namespace lumaroc
