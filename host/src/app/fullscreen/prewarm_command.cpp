// The host command prewarm_window: reads its "color" argument and runs the
// prewarm against the calling window.
#include "app/fullscreen/prewarm.h"
#include "shell/api/command_args.h"

namespace lumaroc {

shell::CommandResult prewarm_window_command_with(const platform::WindowCalls& calls,
                                                 const shell::CommandContext& context, const nlohmann::json& args) {
  // A failed argument read returns here, before any window call is made.
  auto color = shell::string_arg(args, "prewarm_window", "color");
  if (!color.ok()) return shell::Error{color.error()};
  PrewarmTarget target;
  // A failed or null handle leaves target.hwnd empty. prewarm_window then skips the dark-frame
  // call but still parses the colour and sets the background.
  if (auto handle = context.native_window(); handle.ok() && handle.value() != nullptr) {
    target.hwnd = static_cast<platform::HWND>(handle.value());
  }
  target.set_background = context.set_background_color;
  // A bad colour such as "#12" (two digits, not three or six) comes back as an error only after
  // the dark frame was requested.
  if (auto status = prewarm_window(calls, target, color.value()); !status.ok()) return shell::Error{status.error()};
  return nlohmann::json(nullptr);
}

shell::CommandResult prewarm_window_command(const shell::CommandContext& context, const nlohmann::json& args) {
  return prewarm_window_command_with(platform::system_window_calls(), context, args);
}

}  // namespace lumaroc
