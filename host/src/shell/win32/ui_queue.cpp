// One message per batch: posting schedules a drain message unless one is
// already on its way; the drain runs closures until the queue is empty.
#include "shell/win32/ui_queue.h"

namespace lumaroc::shell::win32 {

bool UiQueue::post(std::function<void()> closure) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(closure));
  if (!scheduled_) {
    if (!PostMessageW(target_, kDrainMessage, 0, 0)) {
      pending_.pop_back();
      return false;
    }
    scheduled_ = true;
  }
  return true;
}

void UiQueue::drain() {
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty() || closed_) {
        scheduled_ = false;
        return;
      }
      next = std::move(pending_.front());
      pending_.pop_front();
    }
    next();
  }
}

void UiQueue::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a dropped closure may own a reply whose
  // destructor answers (and posts) again.
}

}  // namespace lumaroc::shell::win32
