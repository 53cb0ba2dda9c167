// The framework's resolver over the content server: how the reader answers
// its private origin from a bundle table.
#pragma once

#include "bundle/table_format.h"
#include "shell/api/resolver.h"

namespace lumaroc {

// Answers every address from `table`, which must outlive the resolver.
shell::Resolver content_server_resolver(const bundle::Table& table);

}  // namespace lumaroc
