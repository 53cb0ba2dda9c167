// How the framework gets the private origin's content: one function from a
// request address to its answer, handed in when the application is built.
// The reader passes its content server; tests pass a stub.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumaroc::shell {

struct ContentAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in order
  std::vector<std::uint8_t> body;
};

// `address`: the full request address in the private scheme form. Called on
// the UI thread.
using Resolver = std::function<ContentAnswer(std::string_view address)>;

}  // namespace lumaroc::shell
