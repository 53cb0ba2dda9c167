/*
 * Decides an answer's content type from two sources: the file's own bytes come first, through
 * sniff, and the ending of the request path settles what they leave open.
 */
#include "server/media_type.h"

#include "server/sniff.h"

namespace lumaroc::server {

namespace {

struct Extension {
  std::string_view ending;
  std::string_view type;
};

constexpr Extension kExtensions[] = {
    {"css", "text/css"},        {"less", "text/css"},
    {"sass", "text/css"},       {"styl", "text/css"},
    {"csv", "text/csv"},        {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},  {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},       {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"}, {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

}  // namespace

std::string_view type_by_extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // The ending follows the last dot, so "app.min.js" gives "js"; a path without a dot is compared
  // whole.
  const std::string_view ending = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const auto& e : kExtensions)
    if (e.ending == ending) return e.type;
  return "text/html";
}

std::string_view media_type(std::span<const std::uint8_t> bytes, std::string_view path) {
  // An SVG that opens with an XML declaration would be sniffed as text/xml.
  if (!path.ends_with(".svg")) {
    const std::string_view sniffed = sniff(bytes);
    // A byte-order mark alone sniffs as text/plain, so the ending still decides for marked
    // stylesheets.
    if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  return type_by_extension(path);
}

}  // namespace lumaroc::server
