/*
 * Reduces a request address to a decoded path, and rebuilds a candidate path as a slash-led bundle
 * key.
 */
#include "server/request_path.h"

#include "server/origin.h"
#include "server/percent_decode.h"

namespace lumaroc::server {

std::string request_path(std::string_view address) {
  // Cut before decoding, so an escaped "%3F" stays part of the path.
  address = address.substr(0, address.find_first_of("?#"));
  std::string_view raw;
  if (address.starts_with(kSchemeOrigin)) {
    const std::string_view rest = address.substr(kSchemeOrigin.size());
    if (rest.empty() || rest.front() == '/') raw = rest;
  }
  if (raw.ends_with('/')) raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::string make_key(std::string_view candidate) {
  std::string key;
  std::size_t start = 0;
  // Runs one step past the end to flush the last segment: "a//./b" becomes "/a/b".
  for (std::size_t i = 0; i <= candidate.size(); ++i) {
    if (i < candidate.size() && candidate[i] != '/' && candidate[i] != '\\') continue;
    const std::string_view segment = candidate.substr(start, i - start);
    start = i + 1;
    if (segment.empty() || segment == ".") continue;
    key += '/';
    key += segment;
  }
  return key.empty() ? "/" : key;
}

}  // namespace lumaroc::server
