// Readable texts for HRESULTs.
#pragma once

#include <windows.h>

#include <string>

namespace lumaroc::shell::win32 {

// The system's message for `hr` and its code, e.g. "The system cannot find
// the file specified. (0x80070002)".
std::string hresult_text(HRESULT hr);

}  // namespace lumaroc::shell::win32
