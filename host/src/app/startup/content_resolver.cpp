// The content server as the framework's resolver; see content_resolver.h.
#include "app/startup/content_resolver.h"

#include <utility>

#include "bundle/bundle.h"
#include "server/content_server.h"

namespace lumaroc {

shell::Resolver content_server_resolver(const bundle::Table& table) {
  return [bundle = bundle::Bundle(table)](std::string_view address) {
    server::Answer answer = server::answer(bundle, address);
    return shell::ContentAnswer{answer.status, std::move(answer.headers), std::move(answer.body)};
  };
}

}  // namespace lumaroc
