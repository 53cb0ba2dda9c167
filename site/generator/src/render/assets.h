// The published assets: the fingerprinted files and the static ones.
#pragma once

#include <string>

#include "model/model.h"
#include "output/output.h"

namespace lumaroc::site {

// The fingerprinted assets: published under names that carry their digest,
// so that a changed file gets a new address.
enum class Fingerprinted { stylesheet, toc_script, search_script };

// The published path of one below the root, without a leading "/".
std::string asset_path(const Assets& assets, Fingerprinted which);

void render_assets(const Site& site, OutputTree& out);

}  // namespace lumaroc::site
