// Build-time tool: decodes a PNG window icon into raw RGBA (4 bytes a
// pixel, rows top to bottom) and writes it as a C++ byte array.
//
//   icon_rgba INPUT.png OUTPUT.cpp NAMESPACE SYMBOL WIDTH HEIGHT
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: icon_rgba INPUT.png OUTPUT.cpp NAMESPACE SYMBOL WIDTH HEIGHT\n";
    return 2;
  }
  const int want_width = std::stoi(argv[5]);
  const int want_height = std::stoi(argv[6]);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(argv[1], &error);
  if (pixbuf == nullptr) {
    std::cerr << "icon_rgba: " << argv[1] << ": " << (error != nullptr ? error->message : "unreadable") << "\n";
    if (error != nullptr) g_error_free(error);
    return 1;
  }
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);  // a copy with an alpha channel
  g_object_unref(pixbuf);
  const int width = gdk_pixbuf_get_width(rgba), height = gdk_pixbuf_get_height(rgba);
  if (width != want_width || height != want_height || gdk_pixbuf_get_bits_per_sample(rgba) != 8) {
    std::cerr << "icon_rgba: " << argv[1] << " is " << width << "x" << height << ", expected " << want_width << "x"
              << want_height << " with 8-bit channels\n";
    g_object_unref(rgba);
    return 1;
  }
  const int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
  std::ostringstream out;
  out << "// Generated from " << argv[1] << " by icon_rgba; do not edit.\n#include <cstdint>\n\nnamespace " << argv[3]
      << " {\nextern const std::uint8_t " << argv[4] << "[" << width * height * 4 << "];\nconst std::uint8_t "
      << argv[4] << "[" << width * height * 4 << "] = {\n";
  for (int y = 0; y < height; ++y) {
    out << "   ";
    for (int x = 0; x < width * 4; ++x) out << " " << static_cast<int>(pixels[y * stride + x]) << ",";
    out << "\n";
  }
  out << "};\n}  // namespace " << argv[3] << "\n";
  g_object_unref(rgba);
  std::ofstream file(argv[2]);
  file << out.str();
  return file ? 0 : 1;
}
