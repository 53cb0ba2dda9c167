// The content server: answers every request of the private origin from
// the bundle. Stateless; each call decompresses its file again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

// A decoded file that several answers may share.
using SharedFile = std::shared_ptr<const std::vector<std::uint8_t>>;
// The decoded file stored under a bundle key, or null when it is absent or
// its stream is damaged.
using FileReader = std::function<SharedFile(std::string_view key)>;

struct SharedAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in order
  SharedFile body;                                           // never null
};

// The answer `answer` gives, with the files read through `read` (which may
// keep decoded files for a caller that serves many requests).
SharedAnswer answer(std::string_view address, const FileReader& read);

}  // namespace lumaroc::server
