// The whole site in its output tree; see site.h.
#include "render/site.h"

#include "render/assets.h"
#include "render/feeds.h"
#include "render/pages.h"
#include "render/sitemap.h"

namespace lumaroc::site {

void render_site(const Site& site, OutputTree& out) {
  render_assets(site, out);
  render_pages(site, out);
  render_feeds(site, out);
  render_sitemaps(site, out);
}

}  // namespace lumaroc::site
