/*
 * Finds a content type by trying rules in a fixed order and returning the first hit: HTML
 * openings, the XML declaration, exact signatures at the start, then container formats whose kind
 * is named at offset 8. An empty result means no rule matched, and the caller has to choose a type
 * some other way. The returned views point at string literals, so they outlive the bytes examined.
 */
#include "server/sniff.h"

#include <array>
#include <cstring>

namespace lumaroc::server {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool is_space(std::uint8_t c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

std::uint8_t upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c; }

std::size_t skip_space(Bytes b, std::size_t i = 0) {
  while (i < b.size() && is_space(b[i])) ++i;
  return i;
}

// Only the input is folded to upper case, so the pattern must already be in capitals. The first
// test keeps the unsigned subtraction from wrapping.
bool starts_with_nocase(Bytes b, std::size_t at, std::string_view pattern) {
  if (at > b.size() || b.size() - at < pattern.size()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k)
    if (upper(b[at + k]) != static_cast<std::uint8_t>(pattern[k])) return false;
  return true;
}

bool starts_with(Bytes b, std::string_view pattern, std::size_t at = 0) {
  return at <= b.size() && b.size() - at >= pattern.size() &&
         std::memcmp(b.data() + at, pattern.data(), pattern.size()) == 0;
}

constexpr std::array<std::string_view, 17> kHtmlOpenings = {
    "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
    "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};

bool is_html(Bytes b) {
  const std::size_t at = skip_space(b);
  for (std::string_view open : kHtmlOpenings) {
    if (!starts_with_nocase(b, at, open)) continue;
    const std::size_t end = at + open.size();
    // The tag name must end here, so "<B" does not claim "<BASE>". For "<body>" the entry "<B"
    // fails on the "o" and the loop goes on to "<BODY".
    if (end < b.size() && (b[end] == ' ' || b[end] == '>')) return true;
  }
  return false;
}

bool is_xml(Bytes b) {
  std::size_t at = skip_space(b);
  // Steps over a byte-order mark so that marked XML is recognised here, before the mark's own
  // signature in the table can report text/plain.
  if (starts_with(b, "\xEF\xBB\xBF", at)) at += 3;
  else if (starts_with(b, "\xFF\xFE", at) || starts_with(b, "\xFE\xFF", at)) at += 2;
  return starts_with_nocase(b, at, "<?XML");
}

struct Signature {
  // Written with the sv suffix in the table, so zero bytes count towards the length; a plain
  // literal would be cut at its first zero.
  std::string_view bytes;
  std::string_view type;
};

using namespace std::string_view_literals;

// Exact signatures at offset 0, in order.
constexpr Signature kExact[] = {
    {"\x1F\x8B\x08"sv, "application/gzip"},
    {"wOFF\x00\x01\x00\x00"sv, "application/font-woff"},
    {"wOF2\x00\x01\x00\x00"sv, "application/font-woff"},
    {"\x00\x01\x00\x00\x00"sv, "application/font-sfnt"},
    {"OTTO"sv, "application/font-sfnt"},
    {"%PDF-"sv, "application/pdf"},
    {"%!PS-Adobe-"sv, "application/postscript"},
    {"\x89PNG\r\n\x1A\n"sv, "image/png"},
    {"GIF87a"sv, "image/gif"},
    {"GIF89a"sv, "image/gif"},
    {"\xFF\xD8\xFF"sv, "image/jpeg"},
    {"BM"sv, "image/bmp"},
    {"\x00\x00\x01\x00"sv, "image/x-icon"},
    {"\x00\x00\x02\x00"sv, "image/x-icon"},
    {"\x1A\x45\xDF\xA3"sv, "video/webm"},
    {".snd"sv, "audio/basic"},
    {"ID3"sv, "audio/mpeg"},
    {"OggS\x00"sv, "application/ogg"},
    {"MThd\x00\x00\x00\x06"sv, "audio/midi"},
    {"fLaC"sv, "audio/flac"},
    {"PK\x03\x04"sv, "application/zip"},
    {"Rar!\x1A\x07"sv, "application/x-rar-compressed"},
    {"7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    {"BZh"sv, "application/x-bzip2"},
    {"\xFD" "7zXZ\x00"sv, "application/x-xz"},
    {"\x7F" "ELF"sv, "application/x-executable"},
    {"MZ"sv, "application/x-msdownload"},
    {"\x00" "asm"sv, "application/wasm"},
    {"\xEF\xBB\xBF"sv, "text/plain"},
    {"\xFE\xFF"sv, "text/plain"},
    {"\xFF\xFE"sv, "text/plain"},
};

// RIFF containers: "RIFF", four size bytes, then the form type.
std::string_view riff(Bytes b) {
  if (!starts_with(b, "RIFF")) return {};
  if (starts_with(b, "WEBPVP", 8)) return "image/webp";
  if (starts_with(b, "WAVE", 8)) return "audio/wave";
  if (starts_with(b, "AVI ", 8)) return "video/avi";
  return {};
}

// ISO base media: a box of type "ftyp" first, then the major brand.
std::string_view iso_media(Bytes b) {
  // Twelve bytes cover the box size, "ftyp" and the major brand.
  if (b.size() < 12 || !starts_with(b, "ftyp", 4)) return {};
  // The size is big-endian: 00 00 00 20 gives 32.
  const std::uint32_t box = (std::uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
  // The box must be long enough to hold the brand and must lie wholly within the data.
  if (box < 12 || box > b.size()) return {};
  if (starts_with(b, "avif", 8)) return "image/avif";
  // Every brand other than "avif" counts as MP4.
  return "video/mp4";
}

}  // namespace

std::string_view sniff(Bytes b) {
  if (is_html(b)) return "text/html";
  if (is_xml(b)) return "text/xml";
  for (const auto& s : kExact)
    if (starts_with(b, s.bytes)) return s.type;
  if (auto t = riff(b); !t.empty()) return t;
  if (starts_with(b, "FORM") && starts_with(b, "AIFF", 8)) return "audio/aiff";
  return iso_media(b);
}

}  // namespace lumaroc::server
