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
#include <optional>
#include <string>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "file_cache.h"
#include "pack.h"
#include "routes.h"

namespace {

using lumaroc::bundle::Bundle;

struct Options {
  int port = 1313;
  std::string root;
  std::size_t cache_bytes = 16u * 1024 * 1024;
};

template <class T>
bool parse_number(const std::string& text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The options of the command line, or nothing (after saying why) when they
// are not usable.
std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (!parse_number(v, o.port) || o.port < 0 || o.port > 65535) {
        std::fprintf(stderr, "lumaroc-serve: invalid port '%s'\n", v.c_str());
        return std::nullopt;
      }
    } else if (arg == "--root" && i + 1 < argc) {
      o.root = argv[++i];
    } else if (arg == "--cache-bytes" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (!parse_number(v, o.cache_bytes)) {
        std::fprintf(stderr, "lumaroc-serve: invalid cache size '%s'\n", v.c_str());
        return std::nullopt;
      }
    } else {
      std::fprintf(stderr, "usage: lumaroc-serve [--port N] [--root DIR] [--cache-bytes N]\n");
      return std::nullopt;
    }
  }
  return o;
}

// The table served: the compiled bundle's, or that of `root` packed in
// memory, which `packed` then owns. Throws when `root` cannot be packed.
const lumaroc::bundle::Table& load_table(const std::string& root,
                                         std::unique_ptr<lumaroc::packer::PackedBundle>& packed) {
  if (root.empty()) return lumaroc::bundle::compiled_table();
  // A fast Brotli level: start-up stays quick and the answers are the same.
  packed = std::make_unique<lumaroc::packer::PackedBundle>(lumaroc::packer::pack_directory(root, 1));
  return packed->table();
}

// Binds to `port` on the loopback address, or to any free port for 0.
// The port bound, or -1 (after saying why).
int bind_loopback(httplib::Server& server, int port) {
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "lumaroc-serve: cannot listen on 127.0.0.1:%d\n", port);
    return -1;
  }
  if (port < 0) std::fprintf(stderr, "lumaroc-serve: cannot listen on 127.0.0.1\n");
  return port < 0 ? -1 : port;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) return 2;

  std::unique_ptr<lumaroc::packer::PackedBundle> packed;
  const lumaroc::bundle::Table* table = nullptr;
  try {
    table = &load_table(options->root, packed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaroc-serve: %s\n", e.what());
    return 1;
  }
  const Bundle bundle(*table);
  lumaroc::serve::FileCache cache(bundle, options->cache_bytes);
  const lumaroc::server::FileReader read = cache.reader();

  httplib::Server server;
  lumaroc::serve::route_to_content_server(server, read);
  const int port = bind_loopback(server, options->port);
  if (port < 0) return 1;
  // The first line of output names the address; tests read the port from it.
  std::printf("lumaroc-serve: http://127.0.0.1:%d/ (%zu files)\n", port, bundle.entries().size());
  std::fflush(stdout);
  // Serves until the process is stopped.
  return server.listen_after_bind() ? 0 : 1;
}
