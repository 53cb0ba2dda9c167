/*
 * Runs one callable on the calling and extra threads, joins them, then rethrows the first captured
 * exception.
 */
#include "threads.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lumaroc::packer {

void run_on_threads(unsigned count, const std::function<void()>& work) {
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto run = [&] {
    try {
      work();
    } catch (...) {
      const std::lock_guard lock(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> others;
    for (unsigned t = 1; t < count; ++t) others.emplace_back(run);
    run();
  }
  // The joins above have ended every writer, so no lock is needed here.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lumaroc::packer
