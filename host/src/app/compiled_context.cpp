// The executable's compiled-in context.
#include "app/compiled_context.h"

#include "app/app_config.h"
#include "app/content_resolver.h"
#include "bundle/packed_tables.h"
#include "shell/acl/acl.h"

namespace lumaroc {

// The configuration and grant go in by address, so both must outlive the returned context.
shell::Context compiled_context() {
  return shell::Context{&app_config(), &shell::acl::compiled_grant(),
                        content_server_resolver(bundle::compiled_table())};
}

}  // namespace lumaroc
