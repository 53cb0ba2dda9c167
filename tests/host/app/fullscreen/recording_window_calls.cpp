// Recording window calls: each call appends one line naming the call and its
// arguments; a call made on another handle or outside the UI stand-in says so.
#include "recording_window_calls.h"

#include <cstdio>
#include <cstring>

namespace lumaroc::testing {
namespace {

using namespace platform;

// The value is printed at full 64-bit width without padding. A sign-extended style would show as
// 0xFFFFFFFF95CF0000, so an expected 0x95CF0000 also checks that the caller zero-extended it.
std::string hex(std::uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
  return buf;
}

std::string rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string index_name(int index) {
  return index == GWL_STYLE ? "GWL_STYLE" : index == GWL_EXSTYLE ? "GWL_EXSTYLE" : std::to_string(index);
}

// The suffixes make a line differ from the expected text, so a test that compares the whole log
// also checks the handle and the thread without extra assertions.
void log(HWND hwnd, std::string line) {
  RecordedWindow& w = recorded();
  if (hwnd != w.hwnd) line += " [other handle]";
  if (!w.inside_ui) line += " [outside UI thread]";
  w.log.push_back(std::move(line));
}

// The entries are positional, so their order has to follow the fields of WindowCalls. They capture
// nothing and look up recorded() at each call, so a test can change the script or fail_all between
// two toggles.
const WindowCalls calls{
    [](HWND h, int i) -> LONG_PTR {
      log(h, "GetWindowLongPtrW(" + index_name(i) + ")");
      if (recorded().fail_all) return 0;
      return i == GWL_STYLE ? recorded().style : recorded().ex_style;
    },
    [](HWND h, int i, LONG_PTR v) -> LONG_PTR {
      log(h, "SetWindowLongPtrW(" + index_name(i) + ", " + hex(static_cast<std::uint64_t>(v)) + ")");
      // The new value is logged but not stored: a later read still answers the scripted style, not
      // the one just written.
      return 0;
    },
    [](HWND h, WINDOWPLACEMENT* p) -> BOOL {
      // The length is logged before the scripted placement overwrites it, so the line shows what
      // the caller had set. On failure the caller's struct is left untouched.
      log(h, "GetWindowPlacement(length=" + std::to_string(p->length) + ")");
      if (recorded().fail_all) return 0;
      *p = recorded().placement;
      return 1;
    },
    [](HWND h, const WINDOWPLACEMENT* p) -> BOOL {
      log(h, "SetWindowPlacement(length=" + std::to_string(p->length) + ", show=" + std::to_string(p->showCmd) +
                 ", normal=" + rect(p->rcNormalPosition) + ")");
      return recorded().fail_all ? 0 : 1;
    },
    [](HWND h, DWORD f) -> HMONITOR {
      log(h, "MonitorFromWindow(" + std::to_string(f) + ")");
      // The value is a mere token that is never dereferenced; it only has to be non-null and
      // recognisable in the GetMonitorInfoW line.
      return recorded().fail_all ? nullptr : reinterpret_cast<HMONITOR>(0x77);
    },
    [](HMONITOR m, MONITORINFO* i) -> BOOL {
      // This call takes no window, so the recorded handle is passed to log() and only the thread
      // suffix can appear.
      log(recorded().hwnd, "GetMonitorInfoW(" + hex(reinterpret_cast<std::uintptr_t>(m)) +
                               ", cbSize=" + std::to_string(i->cbSize) + ")");
      if (recorded().fail_all || m == nullptr) return 0;
      i->rcMonitor = recorded().monitor;
      i->rcWork = recorded().monitor;
      return 1;
    },
    [](HWND h, HWND after, int x, int y, int cx, int cy, UINT f) -> BOOL {
      log(h, "SetWindowPos(" + std::string(after == nullptr ? "HWND_TOP" : "other") + ", " + std::to_string(x) +
                 ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " +
                 hex(f) + ")");
      return recorded().fail_all ? 0 : 1;
    },
    [](HWND h) -> BOOL {
      log(h, "UpdateWindow()");
      return recorded().fail_all ? 0 : 1;
    },
    [](HWND h, DWORD a, LPCVOID v, DWORD s) -> HRESULT {
      // Four bytes are read whatever size the caller states, so the attribute value must be at
      // least a DWORD. Copying makes no demand on the pointer's type or alignment.
      DWORD word = 0;
      std::memcpy(&word, v, sizeof word);
      log(h, "DwmSetWindowAttribute(" + std::to_string(a) + ", " + hex(word) + ", " + std::to_string(s) + ")");
      return recorded().fail_all ? E_INVALIDARG : S_OK;
    },
};

}  // namespace

RecordedWindow& recorded() {
  // One window serves the whole process and keeps its log and flags from test to test, which is
  // why fixtures assign a fresh value in SetUp.
  static RecordedWindow window;
  return window;
}

const WindowCalls& recording_window_calls() { return calls; }

}  // namespace lumaroc::testing
