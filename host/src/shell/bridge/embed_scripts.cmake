# Writes OUTPUT, a C++ file defining the bridge's page scripts as string
# constants, from SHELL_API and LOG_ADDON.
file(READ "${SHELL_API}" shell_api)
file(READ "${LOG_ADDON}" log_addon)
file(WRITE "${OUTPUT}.tmp"
"// Generated from the bridge's page scripts; do not edit.
#include \"shell/bridge/scripts.h\"

namespace lumaroc::shell::bridge {
const std::string_view kShellApiScript = R\"lumarocjs(${shell_api})lumarocjs\";
const std::string_view kLogAddonScript = R\"lumarocjs(${log_addon})lumarocjs\";
}  // namespace lumaroc::shell::bridge
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
