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

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers headers_for(std::string_view type) {
  return {{"Access-Control-Allow-Origin", std::string(kHttpOrigin)}, {"Content-Type", std::string(type)}};
}

std::string missing_text(const std::string& path) { return "asset not found: " + path; }

// The lookup chain: the first candidate whose file `read` gives, or an
// empty result when there is none.
template <class Read>
auto first_found(const std::string& path, const Read& read) {
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html", "index.html"};
  for (const auto& candidate : candidates)
    if (auto file = read(make_key(candidate))) return file;
  return decltype(read(std::string())){};
}

}  // namespace

Answer answer(const bundle::Bundle& bundle, std::string_view address) {
  const std::string path = request_path(address);
  auto file = first_found(path, [&](const std::string& key) { return bundle.get(key); });
  Answer a;
  if (!file) {
    a.status = 500;
    a.headers = headers_for("text/plain");
    const std::string text = missing_text(path);
    a.body.assign(text.begin(), text.end());
    return a;
  }
  a.headers = headers_for(media_type(*file, path));
  a.body = std::move(*file);
  return a;
}

SharedAnswer answer(std::string_view address, const FileReader& read) {
  const std::string path = request_path(address);
  SharedFile file = first_found(path, [&](const std::string& key) { return read(key); });
  SharedAnswer a;
  if (!file) {
    a.status = 500;
    a.headers = headers_for("text/plain");
    const std::string text = missing_text(path);
    a.body = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    return a;
  }
  a.headers = headers_for(media_type(*file, path));
  a.body = std::move(file);
  return a;
}

}  // namespace lumaroc::server
