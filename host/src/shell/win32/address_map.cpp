// Maps the http form of the private origin onto the scheme form.
#include "shell/win32/address_map.h"

#include "server/origin.h"

namespace lumaroc::shell::win32 {

bool is_private_address(std::string_view address) {
  const std::string_view origin = server::kHttpOrigin;
  if (address.size() < origin.size()) return false;
  for (std::size_t i = 0; i < origin.size(); ++i) {
    char c = address[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');  // scheme and host are case-blind
    if (c != origin[i]) return false;
  }
  if (address.size() == origin.size()) return true;
  const char next = address[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

std::optional<std::string> to_scheme_form(std::string_view address) {
  if (!is_private_address(address)) return std::nullopt;
  std::string rest(address.substr(server::kHttpOrigin.size()));
  if (rest.empty() || rest.front() != '/') rest.insert(rest.begin(), '/');
  return std::string(server::kSchemeOrigin) + rest;
}

}  // namespace lumaroc::shell::win32
