// A window-call layer that records every call (with its arguments) and
// answers from a scripted window, for checking the controller's exact calls.
#pragma once

#include <string>
#include <vector>

#include "platform/window_calls.h"

namespace lumaroc::testing {

struct RecordedWindow {
  platform::HWND hwnd = reinterpret_cast<platform::HWND>(0x1234);
  platform::LONG_PTR style = 0;
  platform::LONG_PTR ex_style = 0;
  platform::WINDOWPLACEMENT placement{};
  platform::RECT monitor{0, 0, 1920, 1080};
  bool fail_all = false;  // every call fails (returns 0 / FALSE / an error)
  bool inside_ui = false;  // set while a test's UI-thread stand-in runs
  std::vector<std::string> log;
};

// The window the recording calls act on; reset it at the start of a test.
RecordedWindow& recorded();

const platform::WindowCalls& recording_window_calls();

}  // namespace lumaroc::testing
