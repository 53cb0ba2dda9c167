// The tables lumaroc-pack emits as C++ constant data (its --function name):
// the site's own bundle, in library lumaroc_bundle_data, and the test
// fixture's, in lumaroc_fixture_bundle.
#pragma once

#include "bundle/table_format.h"

namespace lumaroc::bundle {

const Table& compiled_table();
const Table& fixture_table();

}  // namespace lumaroc::bundle
