// Fuzzes the development server's reading of a request target, then the
// content server's answer to the address made of it (over the fixture
// bundle). Invariants: the origin form is empty only for an empty target and
// otherwise starts with "/"; a target in origin form is kept as it is and
// answers exactly as the same path in absolute form does; every answer is
// whole (status 200: the fixture has its root page).
#include <cstdint>
#include <string>
#include <string_view>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "request_target.h"
#include "server/content_server.h"

namespace {

lumaroc::server::Answer answer_to(std::string_view target) {
  static const lumaroc::bundle::Bundle bundle(lumaroc::bundle::fixture_table());
  return lumaroc::server::answer(bundle, lumaroc::serve::content_address(target));
}

bool same(const lumaroc::server::Answer& a, const lumaroc::server::Answer& b) {
  return a.status == b.status && a.headers == b.headers && a.body == b.body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view target(reinterpret_cast<const char*>(data), size);
  const std::string form = lumaroc::serve::origin_form(target);
  if (form.empty() != target.empty()) __builtin_trap();
  if (!form.empty() && form.front() != '/') __builtin_trap();
  // Whatever the form, what is kept is a piece of the target.
  if (!form.empty() && form != "/" && target.find(std::string_view(form).substr(1)) == std::string_view::npos) {
    __builtin_trap();
  }
  const lumaroc::server::Answer a = answer_to(target);
  if (a.status != 200) __builtin_trap();
  if (!target.empty() && target.front() == '/') {
    if (form != target) __builtin_trap();
    if (!same(a, answer_to("http://127.0.0.1:1313" + std::string(target)))) __builtin_trap();
  }
  return 0;
}
