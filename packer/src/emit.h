// Writing a packed bundle as a C++ source file of constant data.
#pragma once

#include <filesystem>
#include <string>

#include "pack.h"

namespace lumaroc::packer {

// C++ source that defines `const bundle::Table& lumaroc::bundle::<function>()`.
std::string emit_cpp(const PackedBundle& bundle, const std::string& function);

// Writes `text` to `path` through a temporary file and a rename, so a
// failed run never leaves a half-written file behind.
void write_atomically(const std::filesystem::path& path, const std::string& text);

}  // namespace lumaroc::packer
