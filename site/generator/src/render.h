// Renders the site model into the output tree: pages, feeds, sitemaps,
// JSON indexes and the published assets.
#pragma once

#include "model.h"
#include "output.h"

namespace lumaroc::site {

void render_pages(const Site& site, OutputTree& out);
void render_feeds(const Site& site, OutputTree& out);
void render_assets(const Site& site, OutputTree& out);

inline void render_site(const Site& site, OutputTree& out) {
  render_assets(site, out);
  render_pages(site, out);
  render_feeds(site, out);
}

// The fingerprinted assets: published under names that carry their digest,
// so that a changed file gets a new address.
enum class Fingerprinted { stylesheet, toc_script, search_script };

// The published path of one below the root, without a leading "/".
std::string asset_path(const Assets& assets, Fingerprinted which);

}  // namespace lumaroc::site
