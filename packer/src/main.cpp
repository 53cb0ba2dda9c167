// lumaroc-pack: packs a content directory into a C++ source file that
// defines the bundle table.
//   lumaroc-pack --input DIR --output FILE.cpp [--function NAME]
#include <cstdio>
#include <string>

#include "emit.h"
#include "pack.h"

// Bad arguments return 2 and a failed pack or write returns 1, so a build script can tell the two
// apart.
int main(int argc, char** argv) {
  std::string input, output, function = "compiled_table";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The next-argument test comes first, so an option given last without its value falls through
    // to the unknown-argument message.
    if (i + 1 < argc && arg == "--input") input = argv[++i];
    else if (i + 1 < argc && arg == "--output") output = argv[++i];
    else if (i + 1 < argc && arg == "--function") function = argv[++i];
    else {
      std::fprintf(stderr, "lumaroc-pack: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "usage: lumaroc-pack --input DIR --output FILE.cpp [--function NAME]\n");
    return 2;
  }
  try {
    const auto bundle = lumaroc::packer::pack_directory(input);
    // The whole source text is built before writing starts, so an exception while emitting it
    // leaves the output file untouched.
    lumaroc::packer::write_atomically(output, lumaroc::packer::emit_cpp(bundle, function));
    std::printf("lumaroc-pack: %zu files from %s\n", bundle.slots().size(), input.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaroc-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
