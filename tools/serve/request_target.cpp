// The development server's reading of a request target; see request_target.h.
#include "request_target.h"

#include "server/origin.h"

namespace lumaroc::serve {

std::string origin_form(std::string_view target) {
  if (target.empty() || target.front() == '/') return std::string(target);
  const auto scheme = target.find("://");
  if (scheme == std::string_view::npos) return "/" + std::string(target);
  // Skips the three characters of "://", whose slashes would otherwise match first.
  const auto path = target.find('/', scheme + 3);
  return path == std::string_view::npos ? "/" : std::string(target.substr(path));
}

std::string content_address(std::string_view target) {
  // An empty target leaves the bare origin.
  return std::string(server::kSchemeOrigin) + origin_form(target);
}

}  // namespace lumaroc::serve
