# Writes OUTPUT, a C++ file defining the WebView2 transport script of the
# bridge (CHANNEL) as a string constant.
file(READ "${CHANNEL}" channel)
file(WRITE "${OUTPUT}.tmp"
"// Generated from bridge_channel.js; do not edit.
#include <string_view>

namespace lumaroc::shell::win32 {
extern const std::string_view kBridgeChannelScript;
const std::string_view kBridgeChannelScript = R\"lumarocjs(${channel})lumarocjs\";
}  // namespace lumaroc::shell::win32
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
