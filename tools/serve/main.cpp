// lumaroc-serve: a loopback development server that answers every request
// through the reader's own content server, so browsers and browser tests
// see exactly what the reader's web view sees.
//   lumaroc-serve [--port N] [--root DIR] [--cache-bytes N]
// Without --root it serves the bundle compiled into it; with --root it packs
// DIR in memory at start. Decoded files are kept up to --cache-bytes
// (16 MiB by default, 0 for none), so a file asked for again is not decoded
// again; the answers are the same either way.
#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "file_cache.h"
#include "pack.h"
#include "server/content_server.h"
#include "server/origin.h"

namespace {

using lumaroc::bundle::Bundle;

// The request target in origin form ("/path?query"), whatever form the
// client sent it in.
std::string origin_form(const std::string& target) {
  if (target.empty() || target.front() == '/') return target;
  const auto scheme = target.find("://");
  if (scheme == std::string::npos) return "/" + target;
  const auto path = target.find('/', scheme + 3);
  return path == std::string::npos ? "/" : target.substr(path);
}

int usage() {
  std::fprintf(stderr, "usage: lumaroc-serve [--port N] [--root DIR] [--cache-bytes N]\n");
  return 2;
}

template <class T>
bool parse_number(const std::string& text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  int port = 1313;
  std::string root;
  std::size_t cache_bytes = 16u * 1024 * 1024;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (!parse_number(v, port) || port < 0 || port > 65535) {
        std::fprintf(stderr, "lumaroc-serve: invalid port '%s'\n", v.c_str());
        return 2;
      }
    } else if (arg == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--cache-bytes" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (!parse_number(v, cache_bytes)) {
        std::fprintf(stderr, "lumaroc-serve: invalid cache size '%s'\n", v.c_str());
        return 2;
      }
    } else {
      return usage();
    }
  }

  std::unique_ptr<lumaroc::packer::PackedBundle> packed;
  const lumaroc::bundle::Table* table = &lumaroc::bundle::compiled_table();
  if (!root.empty()) {
    try {
      // A fast Brotli level: start-up stays quick and the answers are the same.
      packed = std::make_unique<lumaroc::packer::PackedBundle>(lumaroc::packer::pack_directory(root, 1));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lumaroc-serve: %s\n", e.what());
      return 1;
    }
    table = &packed->table();
  }
  const Bundle bundle(*table);
  lumaroc::serve::FileCache cache(bundle, cache_bytes);
  const lumaroc::server::FileReader read = cache.reader();

  httplib::Server server;
  // Small answers go out at once instead of waiting for the client's
  // delayed acknowledgement of the previous segment.
  server.set_tcp_nodelay(true);
  // Each connection holds a worker while it is open: a client that keeps a
  // few connections alive is served without closing them every few requests.
  server.set_keep_alive_max_count(1000);
  // The content server always answers whole, unencoded files, as the
  // reader's web view gets them: drop any byte range the library parsed (it
  // would cut the body) and the accepted encodings (it would compress every
  // answer on the fly, slowly). The request object is the library's own
  // mutable local, so changing it here is well-defined.
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    auto& mutable_req = const_cast<httplib::Request&>(req);
    mutable_req.ranges.clear();
    mutable_req.headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const auto handler = [&read](const httplib::Request& req, httplib::Response& res) {
    const std::string address = std::string(lumaroc::server::kSchemeOrigin) + origin_form(req.target);
    const lumaroc::server::SharedAnswer a = lumaroc::server::answer(address, read);
    res.status = a.status;
    std::string type;
    for (const auto& [name, value] : a.headers) {
      if (name == "Content-Type") type = value;
      else res.set_header(name, value);
    }
    res.set_content(reinterpret_cast<const char*>(a.body->data()), a.body->size(), type);
  };
  const char* any = ".*";
  server.Get(any, handler);
  server.Post(any, handler);
  server.Put(any, handler);
  server.Patch(any, handler);
  server.Delete(any, handler);
  server.Options(any, handler);

  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "lumaroc-serve: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  if (port < 0) {
    std::fprintf(stderr, "lumaroc-serve: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("lumaroc-serve: http://127.0.0.1:%d/ (%zu files)\n", port, bundle.entries().size());
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
