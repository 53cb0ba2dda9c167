// Watches the screen through MIT-SHM during fullscreen switches and
// classifies every sampled frame. Driven over stdin, one command a line:
//   begin   takes the current frame as the state before a switch; the
//           window's rectangle is the bounding box of non-desktop pixels
//   end     the switch has settled: takes the state after it and prints
//           "switch FRAMES GLIMPSE BLACK LONGEST_GLIMPSE_MS LONGEST_BLACK_MS
//           SPAN_MS"
//   quit
// Between begin and end it samples every INTERVAL_US microseconds.
// A frame is a glimpse when the desktop colour shows inside the window's
// rectangle before or after the switch and the frame is neither the state
// before nor the state after (the window is mid-change); it is black when a
// pure black pixel shows inside either rectangle where neither the state
// before nor the state after had one (the site never paints #000000).
//
// It paints the desktop in RRGGBB when it starts.
//
// usage: frame_sampler RRGGBB [INTERVAL_US]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every second pixel of every second row: a gap of one pixel is not a
// state anyone sees, and it keeps a sample within a few milliseconds.
constexpr int kStep = 2;

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class ShmScreen {
 public:
  ShmScreen() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr || !XShmQueryExtension(display_)) {
      std::fprintf(stderr, "frame_sampler: no display with MIT-SHM\n");
      std::exit(2);
    }
    const int screen = DefaultScreen(display_);
    root_ = RootWindow(display_, screen);
    width_ = DisplayWidth(display_, screen);
    height_ = DisplayHeight(display_, screen);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
                             nullptr, &shm_, width_, height_);
    if (image_ == nullptr || image_->bits_per_pixel != 32) {
      std::fprintf(stderr, "frame_sampler: needs a 24/32-bit screen\n");
      std::exit(2);
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  }
  // Paints the desktop (the root window) in the given colour.
  void paint_root(std::uint32_t rgb) {
    XSetWindowBackground(display_, root_, rgb);
    XClearWindow(display_, root_);
    XSync(display_, False);
  }
  ~ShmScreen() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
    XCloseDisplay(display_);
  }
  ShmScreen(const ShmScreen&) = delete;
  ShmScreen& operator=(const ShmScreen&) = delete;

  void grab() { XShmGetImage(display_, root_, image_, 0, 0, AllPlanes); }
  std::uint32_t at(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line + x * 4) & 0xFFFFFF;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  int width_ = 0, height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

// One frame reduced to what the classification needs, on the sampling grid.
struct Frame {
  double t = 0;
  std::vector<std::uint8_t> kind;  // 0 other, 1 desktop, 2 black
};

Frame reduce(const ShmScreen& s, std::uint32_t desktop) {
  Frame f;
  f.t = now_ms();
  f.kind.reserve(static_cast<size_t>(s.width() / kStep + 1) * (s.height() / kStep + 1));
  for (int y = 0; y < s.height(); y += kStep) {
    for (int x = 0; x < s.width(); x += kStep) {
      const std::uint32_t p = s.at(x, y);
      f.kind.push_back(p == desktop ? 1 : p == 0 ? 2 : 0);
    }
  }
  return f;
}

Rect window_rect(const Frame& f, int width, int height) {
  Rect r{width, height, 0, 0};
  size_t i = 0;
  for (int y = 0; y < height; y += kStep) {
    for (int x = 0; x < width; x += kStep, ++i) {
      if (f.kind[i] == 1) continue;
      r.x0 = std::min(r.x0, x);
      r.y0 = std::min(r.y0, y);
      r.x1 = std::max(r.x1, x + 1);
      r.y1 = std::max(r.y1, y + 1);
    }
  }
  return r;
}

struct Verdict {
  bool glimpse = false, black = false;
};

Verdict classify(const Frame& f, const Frame& before, const Frame& after, const Rect& a, const Rect& b, int width,
                 int height) {
  Verdict v;
  bool desktop_inside = false, same_before = true, same_after = true;
  size_t i = 0;
  for (int y = 0; y < height; y += kStep) {
    for (int x = 0; x < width; x += kStep, ++i) {
      const bool desktop = f.kind[i] == 1;
      same_before = same_before && desktop == (before.kind[i] == 1);
      same_after = same_after && desktop == (after.kind[i] == 1);
      if (!a.contains(x, y) && !b.contains(x, y)) continue;
      desktop_inside = desktop_inside || (desktop && (before.kind[i] != 1 || after.kind[i] != 1));
      if (f.kind[i] == 2 && before.kind[i] != 2 && after.kind[i] != 2) v.black = true;
    }
  }
  v.glimpse = desktop_inside && !same_before && !same_after;
  return v;
}

double longest_run(const std::vector<Frame>& frames, const std::vector<bool>& bad) {
  double longest = 0, start = -1;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (bad[i] && start < 0) start = frames[i].t;
    if (!bad[i] && start >= 0) {
      longest = std::max(longest, frames[i].t - start);
      start = -1;
    }
  }
  if (start >= 0) longest = std::max(longest, frames.back().t - start);
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_sampler RRGGBB [INTERVAL_US]\n");
    return 2;
  }
  const auto desktop = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 16));
  const long interval_us = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5000;
  ShmScreen screen;
  screen.paint_root(desktop);
  const int w = screen.width(), h = screen.height();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "quit") break;
    if (line != "begin") continue;
    screen.grab();
    std::vector<Frame> frames{reduce(screen, desktop)};
    std::puts("ready");
    std::fflush(stdout);
    // Samples until "end" arrives on stdin (polled between samples).
    for (;;) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(0, &fds);
      timeval tv{0, interval_us};
      if (select(1, &fds, nullptr, nullptr, &tv) > 0) break;
      screen.grab();
      frames.push_back(reduce(screen, desktop));
    }
    std::getline(std::cin, line);  // "end"
    screen.grab();
    frames.push_back(reduce(screen, desktop));
    const Frame& before = frames.front();
    const Frame& after = frames.back();
    const Rect a = window_rect(before, w, h), b = window_rect(after, w, h);
    std::vector<bool> glimpse(frames.size()), black(frames.size());
    int glimpses = 0, blacks = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Verdict v = classify(frames[i], before, after, a, b, w, h);
      glimpse[i] = v.glimpse;
      black[i] = v.black;
      glimpses += v.glimpse;
      blacks += v.black;
    }
    std::printf("switch %zu %d %d %.1f %.1f %.1f\n", frames.size(), glimpses, blacks, longest_run(frames, glimpse),
                longest_run(frames, black), after.t - before.t);
    std::fflush(stdout);
  }
  return 0;
}
