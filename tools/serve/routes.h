// The development server's HTTP side: every request, whatever its method,
// is answered by the content server, as the reader's web view would be.
#pragma once

#include <httplib.h>

#include "server/content_server.h"

namespace lumaroc::serve {

// Sets `server` up to answer every request through `read`, which must
// outlive it.
void route_to_content_server(httplib::Server& server, const server::FileReader& read);

}  // namespace lumaroc::serve
