// Command dispatch: find the row, run it where it belongs, answer once.
#include "app/commands/command_dispatcher.h"

#include <exception>
#include <utility>

namespace lumaroc {

namespace {

// Turns a handler's std::exception into an error result that starts with the command's name, so
// the request still gets its reply.
shell::CommandResult run_guarded(const shell::HostCommand& row, const shell::CommandContext& context,
                                 const nlohmann::json& args) {
  try {
    return row.handler(context, args);
  } catch (const std::exception& e) {
    return shell::Error{std::string(row.name) + " failed: " + e.what()};
  }
}

}  // namespace

bool dispatch_command(std::span<const shell::HostCommand> table, shell::InvokeRequest& request,
                      shell::Runtime& runtime) {
  const shell::HostCommand* row = nullptr;
  for (const auto& candidate : table) {
    if (candidate.name == request.command) row = &candidate;
  }
  // The request has not been moved yet, so the caller can still use it.
  if (row == nullptr) return false;

  if (row->runs_on == shell::RunsOn::ui_thread) {
    request.reply(run_guarded(*row, runtime.command_context(request.window_label), request.args));
    return true;
  }
  // Captures initialise in order, so window_label is read before request is moved. Only the row's
  // pointer is captured, so the table must outlive the task.
  runtime.spawn([row, context = runtime.command_context(request.window_label), request = std::move(request)] {
    request.reply(run_guarded(*row, context, request.args));
  });
  return true;
}

}  // namespace lumaroc
