// The executable's compiled-in context.
#include "app/startup/compiled_context.h"

#include "app/startup/app_config.h"
#include "app/startup/content_resolver.h"
#include "bundle/packed_tables.h"
#include "shell/acl/acl.h"

namespace lumaroc {

// app_config() returns a function-local static, so its address stays valid after the thread that
// builds the context has ended.
shell::Context compiled_context() {
  return shell::Context{&app_config(), &shell::acl::compiled_grant(),
                        content_server_resolver(bundle::compiled_table())};
}

}  // namespace lumaroc
