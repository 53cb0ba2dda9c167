// Fuzzes the WebView2 backend's map from the http form of the private origin
// to the scheme form the content server takes. Invariants: an address is
// mapped exactly when its scheme is http and its host the private one
// (letter case aside), read by a rule of this file's own; the mapped
// address is under the scheme form's origin and keeps the rest of the
// address as it was (a "/" put before a bare query or fragment); letter case
// in scheme and host changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/origin.h"
#include "shell/win32/address_map.h"

namespace {

using lumaroc::shell::win32::is_private_address;
using lumaroc::shell::win32::to_scheme_form;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Scheme up to "://", host up to the first "/", "?" or "#" after it.
bool private_by_parts(std::string_view address) {
  const auto colon = address.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string_view rest = address.substr(colon + 3);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return lower(address.substr(0, colon)) == "http" && lower(host) == "lumaroc.localhost";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  const bool is_private = is_private_address(address);
  const std::optional<std::string> mapped = to_scheme_form(address);
  if (is_private != mapped.has_value()) __builtin_trap();
  if (is_private != private_by_parts(address)) __builtin_trap();
  // Under the http origin, so the rest of the input is reached as a path.
  const std::string under = std::string(lumaroc::server::kHttpOrigin) + "/" + std::string(address);
  const std::optional<std::string> path = to_scheme_form(under);
  if (!path || *path != std::string(lumaroc::server::kSchemeOrigin) + "/" + std::string(address)) __builtin_trap();
  if (!mapped) return 0;
  if (!lumaroc::server::is_under_origin(*mapped, lumaroc::server::kSchemeOrigin)) __builtin_trap();
  const std::string_view rest = address.substr(lumaroc::server::kHttpOrigin.size());
  const std::string_view mapped_rest = std::string_view(*mapped).substr(lumaroc::server::kSchemeOrigin.size());
  if (mapped_rest != (rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest))) __builtin_trap();
  const std::string folded = lower(address.substr(0, lumaroc::server::kHttpOrigin.size())) + std::string(rest);
  if (to_scheme_form(folded) != mapped) __builtin_trap();
  return 0;
}
