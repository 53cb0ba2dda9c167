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

// The lookup chain: the first candidate whose file `read` gives, or null
// when there is none.
SharedFile first_found(const std::string& path, const FileReader& read) {
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html", "index.html"};
  for (const auto& candidate : candidates)
    if (SharedFile file = read(make_key(candidate))) return file;
  return nullptr;
}

}  // namespace

SharedAnswer answer(std::string_view address, const FileReader& read) {
  const std::string path = request_path(address);
  SharedFile file = first_found(path, read);
  SharedAnswer a;
  if (!file) {
    a.status = 500;
    a.headers = headers_for("text/plain");
    const std::string text = "asset not found: " + path;
    a.body = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    return a;
  }
  a.headers = headers_for(media_type(*file, path));
  a.body = std::move(file);
  return a;
}

Answer answer(const bundle::Bundle& bundle, std::string_view address) {
  // The file found is decoded into `decoded` and lent to the shared answer
  // through a pointer that owns nothing, so it can be moved out afterwards
  // instead of copied.
  std::vector<std::uint8_t> decoded;
  SharedAnswer shared = answer(address, [&](std::string_view key) -> SharedFile {
    auto file = bundle.get(key);
    if (!file) return nullptr;
    decoded = std::move(*file);
    return SharedFile(SharedFile(), &decoded);
  });
  Answer a;
  a.status = shared.status;
  a.headers = std::move(shared.headers);
  if (shared.body.get() == &decoded) a.body = std::move(decoded);
  else a.body = *shared.body;
  return a;
}

}  // namespace lumaroc::server
