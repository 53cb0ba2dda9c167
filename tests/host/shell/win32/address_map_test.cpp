// The WebView2 backend's private origin: which addresses are ours, and the
// scheme form the content server receives.
#include <gtest/gtest.h>

#include "shell/win32/address_map.h"

namespace lumaroc::shell::win32 {
namespace {

TEST(AddressMap, MapsOnlyThePrivateOrigin) {
  const struct {
    const char* address;
    std::optional<std::string> scheme_form;
  } cases[] = {
      {"http://lumaroc.localhost/", "lumaroc://localhost/"},
      {"http://lumaroc.localhost/index.html", "lumaroc://localhost/index.html"},
      {"http://lumaroc.localhost/zh/%E4%BA%BA/?q=1#top", "lumaroc://localhost/zh/%E4%BA%BA/?q=1#top"},
      {"HTTP://Lumaroc.LocalHost/zh/", "lumaroc://localhost/zh/"},
      {"http://lumaroc.localhost", "lumaroc://localhost/"},
      {"http://lumaroc.localhost?x", "lumaroc://localhost/?x"},
      {"http://lumaroc.localhost.example.com/", std::nullopt},
      {"http://lumaroc.localhost:8080/", std::nullopt},
      {"https://lumaroc.localhost/", std::nullopt},
      {"http://evil.test/http://lumaroc.localhost/", std::nullopt},
      {"lumaroc://localhost/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_scheme_form(c.address), c.scheme_form) << c.address;
    // Checked from the same row, so the yes/no answer and the mapping must agree for each address.
    EXPECT_EQ(is_private_address(c.address), c.scheme_form.has_value()) << c.address;
  }
}

}  // namespace
}  // namespace lumaroc::shell::win32
