// The application's configuration record, compiled in.
#pragma once

#include "shell/api/config.h"

namespace lumaroc {

const shell::AppConfig& app_config();

}  // namespace lumaroc
