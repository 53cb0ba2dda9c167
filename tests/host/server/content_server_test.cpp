// The content server over the fixture bundle: addresses to files and types.
#include <gtest/gtest.h>

#include <string>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "server/content_server.h"
#include "server/media_type.h"
#include "server/origin.h"
#include "server/percent_decode.h"
#include "server/request_path.h"

using namespace lumaroc::server;

namespace {

// Follows an address through the content server, from the text of the URL to the status, headers
// and body of the answer. The first two tests call answer() on the fixture bundle and on an empty
// one. The rest take the steps one at a time: building a bundle key, decoding percent escapes,
// testing an address against the origin and choosing a media type. When an address case fails,
// those smaller tests help to show which step changed.
const lumaroc::bundle::Bundle& fixture() {
  // Built on first use and shared by the tests that follow, which only read it.
  static const lumaroc::bundle::Bundle b(lumaroc::bundle::fixture_table());
  return b;
}

std::string body_of(const std::string& key) {
  auto bytes = fixture().get(key);
  // A missing key gives a marker text instead of reading an empty optional, so a wrong key in the
  // table shows up as a body mismatch.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<absent>");
}

}  // namespace

TEST(ContentServer, AddressesAnswerTheirFiles) {
  struct Case {
    const char* address;
    // The bundle entry whose bytes must come back, which is not always the file the address names.
    const char* key;
    const char* type;
  };
  // An address may name a file exactly, a directory with or without its slash (/zh gives
  // /zh/index.html) or a page without its extension (/zh/404 gives /zh/404.html). When nothing
  // matches, the root page is served, still with status 200. The type follows the body and the
  // requested path together: /favicon.ico gets the root page as text/html because its content is
  // recognised, while a missing .svg gets the same page as image/svg+xml because that extension is
  // decided before the content is looked at.
  const Case cases[] = {
      {"lumaroc://localhost/index.html", "/index.html", "text/html"},
      {"lumaroc://localhost/", "/index.html", "text/html"},
      {"lumaroc://localhost", "/index.html", "text/html"},
      {"lumaroc://localhost/zh", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/index.html", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/search", "/zh/search/index.html", "text/html"},
      {"lumaroc://localhost/zh/404", "/zh/404.html", "text/html"},
      {"lumaroc://localhost/zh/tags/%E8%B1%86%E7%A7%91%E6%A4%8D%E7%89%A9/", "/zh/tags/豆科植物/index.html", "text/html"},
      {"lumaroc://localhost/zh/tags/%e8%b1%86%e7%a7%91%e6%a4%8d%e7%89%a9", "/zh/tags/豆科植物/index.html", "text/html"},
      {"lumaroc://localhost/zh/cloudhub/2025-d%C9%91hu%C9%91ng/", "/zh/cloudhub/2025-dɑhuɑng/index.html", "text/html"},
      {"lumaroc://localhost/zh/cloudhub/2025-dɑhuɑng/", "/zh/cloudhub/2025-dɑhuɑng/index.html", "text/html"},
      {"lumaroc://localhost/zh/index.html?x=1#top", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/index.html#top?x=1", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh//index.html", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/./index.html", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh\\index.html", "/zh/index.html", "text/html"},
      {"lumaroc://localhost/zh/../zh/index.html", "/index.html", "text/html"},
      {"lumaroc://localhost/ZH/INDEX.HTML", "/index.html", "text/html"},
      {"lumaroc://localhost/favicon.ico", "/index.html", "text/html"},
      {"lumaroc://localhost/safari-pinned-tab.svg", "/index.html", "image/svg+xml"},
      {"lumaroc://localhost/logo.svg", "/logo.svg", "image/svg+xml"},
      {"lumaroc://localhost/zh/index.xml", "/zh/index.xml", "text/xml"},
      {"lumaroc://localhost/katex/fonts/KaTeX_Main-Regular.woff2", "/katex/fonts/KaTeX_Main-Regular.woff2", "application/font-woff"},
      {"lumaroc://localhost/katex/fonts/KaTeX_Main-Regular.woff", "/katex/fonts/KaTeX_Main-Regular.woff", "application/font-woff"},
      {"lumaroc://localhost/katex/fonts/KaTeX_Main-Regular.ttf", "/katex/fonts/KaTeX_Main-Regular.ttf", "application/font-sfnt"},
      {"lumaroc://localhost/pagefind/pagefind-entry.json", "/pagefind/pagefind-entry.json", "application/json"},
      {"lumaroc://localhost/pagefind/wasm.unknown.pagefind", "/pagefind/wasm.unknown.pagefind", "application/gzip"},
      {"lumaroc://localhost/js/shell-fullscreen.js", "/js/shell-fullscreen.js", "text/javascript"},
      {"lumaroc://localhost/assets/css/site.css", "/assets/css/site.css", "text/css"},
      {"lumaroc://localhost/robots.txt", "/robots.txt", "text/plain"},
      // Not the scheme form, or not this host: the root page.
      {"http://lumaroc.localhost/zh/", "/index.html", "text/html"},
      {"lumaroc://localhostx/zh/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      // Broken escapes and invalid UTF-8 name no file.
      {"lumaroc://localhost/%zz/%4", "/index.html", "text/html"},
      {"lumaroc://localhost/zh/%FF%C0", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const Answer a = answer(fixture(), c.address);
    EXPECT_EQ(a.status, 200) << c.address;
    // Comparing whole bodies shows which file was served. The status cannot, since the fallback
    // also answers 200.
    EXPECT_EQ(std::string(a.body.begin(), a.body.end()), body_of(c.key)) << c.address;
    // The checks below index the headers, so both the count and the order are fixed here.
    ASSERT_EQ(a.headers.size(), 2u) << c.address;
    EXPECT_EQ(a.headers[0].first, "Access-Control-Allow-Origin");
    EXPECT_EQ(a.headers[0].second, "http://lumaroc.localhost");
    EXPECT_EQ(a.headers[1].first, "Content-Type");
    EXPECT_EQ(a.headers[1].second, c.type) << c.address;
  }
}

TEST(ContentServer, NoRootPageAnswers500) {
  const lumaroc::bundle::Table empty{};
  // With no files at all even the root page is missing, which is the one case here that does not
  // answer 200. The text names the cleaned path: "?q" is cut off, the outer slashes are dropped
  // and %E8%B1%86 is decoded to 豆.
  const Answer a = answer(lumaroc::bundle::Bundle(empty), "lumaroc://localhost/zh/tags/%E8%B1%86/?q");
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.header("Content-Type"), "text/plain");
  EXPECT_EQ(a.header("Access-Control-Allow-Origin"), "http://lumaroc.localhost");
  EXPECT_EQ(std::string(a.body.begin(), a.body.end()), "asset not found: zh/tags/豆");
}

TEST(RequestPath, KeysFromCandidates) {
  // A key has one leading slash, no empty or "." segments, and forward slashes only. ".." is kept
  // as an ordinary segment rather than resolved, which is why /zh/../zh/index.html ends at the
  // root page in the address test.
  const std::pair<const char*, const char*> cases[] = {
      {"zh/tags/x", "/zh/tags/x"},          {"zh//index.html", "/zh/index.html"},
      {"zh/./index.html", "/zh/index.html"}, {"zh\\index.html", "/zh/index.html"},
      {"zh/../index.html", "/zh/../index.html"}, {"", "/"},
      {"/./", "/"},                          {"index.html", "/index.html"},
  };
  for (const auto& [candidate, key] : cases) EXPECT_EQ(make_key(candidate), key) << candidate;
}

TEST(RequestPath, PercentDecoding) {
  // An escape without two hex digits stays as written, and bytes that are not valid UTF-8 become
  // U+FFFD, which is EF BF BD. E4 B8 is a proper start of a three-byte character, so it yields one
  // replacement. C0 can start nothing, and ED may not be followed by A0, so there each byte is
  // replaced by itself. The last literal is split before "b" because a hex escape would otherwise
  // take that letter as another digit.
  const std::pair<const char*, const char*> cases[] = {
      {"%E4%B8%AD", "中"},
      {"%e4%b8%ad", "中"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%g1x", "%g1x"},
      {"%25E4", "%E4"},                       // decoded once only
      {"%FF", "\xEF\xBF\xBD"},                // invalid byte
      {"%E4%B8", "\xEF\xBF\xBD"},             // truncated sequence: one replacement
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong: each byte
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"a%E4%B8b", "a\xEF\xBF\xBD" "b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

TEST(Origin, OnlyPathsUnderTheOriginAreUnderIt) {
  // The origin must be followed directly by a slash. Comparing the prefix alone would also accept
  // localhost.example and localhost:8080. The bare origin is therefore not under itself, although
  // answer() serves the root page for it.
  const std::pair<const char*, bool> cases[] = {
      {"lumaroc://localhost/", true},
      {"lumaroc://localhost/zh/?q#f", true},
      {"lumaroc://localhost", false},
      {"lumaroc://localhost.example/", false},
      {"lumaroc://localhost:8080/", false},
      {"lumaroc://localhos/", false},
      {"", false},
  };
  for (const auto& [address, under] : cases) {
    EXPECT_EQ(is_under_origin(address, kSchemeOrigin), under) << address;
  }
}

TEST(MediaType, SniffingAndExtensions) {
  auto bytes = [](std::string_view s) {
    // The view carries its length, so zero bytes in the content are copied like others.
    return std::vector<std::uint8_t>(s.begin(), s.end());
  };
  struct Case {
    // A std::string rather than a char pointer, because the last case begins with a zero byte and
    // would otherwise be cut to nothing. That is also why its length of 5 is given.
    std::string content;
    const char* path;
    const char* type;
  };
  // Recognised content wins over the extension, so HTML in x.js is text/html. Otherwise the
  // extension decides, and a missing or unlisted one, such as .pf_meta, gives text/html. A tag
  // counts only when it ends properly: in "<pre>" the "<p" is followed by "r", so the .css
  // extension decides.
  const Case cases[] = {
      {"  \n<!doctype html><p>", "x.js", "text/html"},
      {"<p>x", "x.css", "text/html"},           // "<p" followed by ">"
      {"<pre>x", "x.css", "text/css"},          // "<P" must end at space or ">"
      {"<a href=x>", "x", "text/html"},
      {"\xEF\xBB\xBF<?xml version", "x.json", "text/xml"},
      {"<svg/>", "x.svg", "image/svg+xml"},
      {"<html>", "x.svg", "image/svg+xml"},     // .svg skips sniffing
      {"\xEF\xBB\xBFhello", "x.json", "application/json"},  // text/plain sniff falls through
      {"{}", "x.json", "application/json"},
      {"{}", "x.JSON", "text/html"},            // case-sensitive table
      {"x", "noext", "text/html"},
      {"x", "a.jsonld", "application/ld+json"},
      {"x", "a.mjs", "text/javascript"},
      {"x", "a.ico", "image/vnd.microsoft.icon"},
      {"x", "a.pf_meta", "text/html"},
      {std::string("\x89PNG\r\n\x1A\n", 8), "a.css", "image/png"},
      {std::string("\x00\x01\x00\x00\x00", 5), "a.bin", "application/font-sfnt"},
  };
  for (const auto& c : cases) EXPECT_EQ(media_type(bytes(c.content), c.path), c.type) << c.content << " " << c.path;
}
