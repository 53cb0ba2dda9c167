// The content server: answers every request of the private origin from
// the bundle. Stateless; each call decompresses its file again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bundle/bundle.h"

namespace lumaroc::server {

struct Answer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in order
  std::vector<std::uint8_t> body;

  std::string_view header(std::string_view name) const;
};

// `address` is the full request address in the private scheme form.
Answer answer(const bundle::Bundle& bundle, std::string_view address);

}  // namespace lumaroc::server
