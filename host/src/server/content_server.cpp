#include "server/content_server.h"

#include <array>

#include "server/media_type.h"
#include "server/origin.h"
#include "server/request_path.h"

namespace lumaroc::server {

std::string_view Answer::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (k == name) return v;
  return {};
}

Answer answer(const bundle::Bundle& bundle, std::string_view address) {
  const std::string path = request_path(address);
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html",
                                                 "index.html"};
  for (const auto& candidate : candidates) {
    auto file = bundle.get(make_key(candidate));
    if (!file) continue;
    Answer a;
    a.headers = {{"Access-Control-Allow-Origin", std::string(kHttpOrigin)},
                 {"Content-Type", std::string(media_type(*file, path))}};
    a.body = std::move(*file);
    return a;
  }
  Answer missing;
  missing.status = 500;
  missing.headers = {{"Access-Control-Allow-Origin", std::string(kHttpOrigin)},
                     {"Content-Type", "text/plain"}};
  const std::string text = "asset not found: " + path;
  missing.body.assign(text.begin(), text.end());
  return missing;
}

}  // namespace lumaroc::server
