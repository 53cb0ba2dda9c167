// The command dispatcher and the worker pool: exact names, UI-thread rows
// answered inside the call, worker rows moved whole onto the pool, one
// answer per call. Threaded: also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/commands/command_dispatcher.h"
#include "app/commands/command_table.h"
#include "app/fullscreen/fullscreen_state.h"
#include "shell/backend/worker_pool.h"
#include "support/fake_host.h"

namespace lumaroc {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The fake host with the host's state, its worker tasks on a real pool.
struct HostWithPool : test_support::FakeHost {
  // The flag's mutex must be managed before a command runs, since get_fullscreen_state reads its
  // answer from it.
  HostWithPool() {
    managed.manage<FullscreenStateMutex>();
    spawn_on_pool = true;
  }
};

// Collects the answers of calls, from any thread.
struct Answers {
  // The reply holds a pointer to this object, so the object must outlive every copy of the reply.
  shell::Reply reply_for(int call) {
    return shell::Reply([this, call](shell::CommandResult result) {
      std::lock_guard<std::mutex> lock(mutex);
      got.emplace_back(call, std::move(result));
      changed.notify_all();
    });
  }
  // A failed ASSERT returns from this helper only and the calling test goes on, so a caller that
  // relies on the count checks it again.
  void wait_for(std::size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return got.size() >= n; }));
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int, shell::CommandResult>> got;
};

shell::InvokeRequest request(const std::string& command, json args, shell::Reply reply) {
  return shell::InvokeRequest{command, std::move(args), "main", std::move(reply)};
}

TEST(Dispatcher, AnswersUiRowsInsideTheCall) {
  HostWithPool runtime;
  Answers answers;
  {
    // The inner block destroys the request and its reply before the count is checked, so a count
    // of one also shows that dropping an answered reply adds no second answer.
    auto r = request("get_fullscreen_state", json{{"x", 1}}, answers.reply_for(1));
    EXPECT_TRUE(dispatch_command(host_commands(), r, runtime));
  }
  ASSERT_EQ(answers.got.size(), 1u);  // answered before the dispatcher returned
  ASSERT_TRUE(answers.got[0].second.ok());
  EXPECT_EQ(answers.got[0].second.value(), json(false));
  EXPECT_EQ(runtime.spawned, 0);
}

TEST(Dispatcher, TakesExactNamesOnly) {
  HostWithPool runtime;
  Answers answers;
  // The near misses are a capital letter, a trailing blank and a bare prefix, followed by an
  // unknown name and the empty one.
  for (const char* name : {"Get_fullscreen_state", "get_fullscreen_state ", "get_fullscreen", "nope", ""}) {
    auto r = request(name, json::object(), answers.reply_for(2));
    EXPECT_FALSE(dispatch_command(host_commands(), r, runtime)) << name;
    EXPECT_EQ(r.command, name);  // left untouched for the framework's answer
  }
  EXPECT_EQ(runtime.spawned, 0);
}

TEST(Dispatcher, TheNotFoundTextNamesTheCommand) {
  EXPECT_EQ(shell::not_found_text("Get_fullscreen_state"), "Command Get_fullscreen_state not found");
}

TEST(Dispatcher, ReadsTheFlagUnderTheMutex) {
  HostWithPool runtime;
  (*runtime.managed.get<FullscreenStateMutex>().lock())->is_fullscreen = true;
  Answers answers;
  // The guard that set the flag was a temporary and was released at the end of its statement, so
  // the command can take the same mutex on this thread.
  auto r = request("get_fullscreen_state", json::object(), answers.reply_for(1));
  dispatch_command(host_commands(), r, runtime);
  EXPECT_EQ(answers.got.at(0).second.value(), json(true));
}

TEST(Dispatcher, ReportsAPoisonedFlagMutex) {
  HostWithPool runtime;
  try {
    // The guard is still held when the exception is thrown, and its destruction during unwinding
    // poisons the mutex. The command must then answer with an error and not with a flag value.
    auto guard = runtime.managed.get<FullscreenStateMutex>().lock();
    throw std::runtime_error("a holder fails");
  } catch (const std::runtime_error&) {
  }
  Answers answers;
  auto r = request("get_fullscreen_state", json::object(), answers.reply_for(1));
  dispatch_command(host_commands(), r, runtime);
  ASSERT_FALSE(answers.got.at(0).second.ok());
  EXPECT_EQ(answers.got.at(0).second.error(), "poisoned lock: another task failed inside");
}

// A worker row that answers its argument; call 0 first waits until call 1
// has been answered, so answers come back out of order.
std::shared_future<void> g_call1_answered;
shell::CommandResult gated_echo(const shell::CommandContext& context, const json& args) {
  const int n = args.value("n", -1);
  // The wait has a limit, so if call 1 is not answered the test fails on the order of answers and
  // does not hang.
  if (n == 0) g_call1_answered.wait_for(10s);
  context.sleep_for(std::chrono::milliseconds(1));
  return json(n);
}
const shell::HostCommand kGatedTable[] = {{"gated_echo", shell::RunsOn::worker_pool, &gated_echo}};

TEST(Dispatcher, MovesWorkerRowsOntoThePoolAndAnswersEachCallOnce) {
  HostWithPool runtime;
  Answers answers;
  std::promise<void> call1_answered;
  // Set before the first dispatch, because a worker may read it as soon as call 0 is spawned.
  g_call1_answered = call1_answered.get_future().share();
  for (int i = 0; i < 8; ++i) {
    shell::Reply inner = answers.reply_for(i);
    // Call 1 records its answer first and opens the gate afterwards. Call 0 therefore finds an
    // answer already in the list, which is what the check on the front entry relies on.
    shell::Reply reply = i != 1 ? inner : shell::Reply([inner, &call1_answered](shell::CommandResult result) {
      inner(std::move(result));
      call1_answered.set_value();
    });
    auto r = request("gated_echo", json{{"n", i}}, reply);
    EXPECT_TRUE(dispatch_command(kGatedTable, r, runtime));
  }
  EXPECT_EQ(runtime.spawned, 8);
  answers.wait_for(8);
  std::lock_guard<std::mutex> lock(answers.mutex);
  ASSERT_EQ(answers.got.size(), 8u);
  EXPECT_NE(answers.got.front().first, 0);
  std::vector<bool> seen(8, false);
  for (const auto& [call, result] : answers.got) {
    ASSERT_TRUE(result.ok());
    // Each call was given its own number as its argument, so an equal value shows that arguments
    // and replies were not mixed up between calls. Eight answers without a repeat mean one for
    // each call.
    EXPECT_EQ(result.value(), json(call));
    EXPECT_FALSE(seen[call]);
    seen[call] = true;
  }
}

TEST(WorkerPool, StartsNoThreadBeforeItsFirstTask) {
  shell::WorkerPool pool;
  EXPECT_EQ(pool.thread_count(), 0u);
}

// The first task blocks until the test releases it, so the second can run only if the pool gives
// it another thread. The 5 second limit turns a stuck pool into a failed check.
TEST(WorkerPool, AWaitingTaskHoldsUpNoOther) {
  shell::WorkerPool pool;
  std::promise<void> released;
  std::shared_future<void> gate = released.get_future().share();
  std::promise<void> second_ran;
  pool.spawn([gate] { gate.wait(); });
  pool.spawn([&] { second_ran.set_value(); });
  EXPECT_EQ(second_ran.get_future().wait_for(5s), std::future_status::ready);
  released.set_value();
}

TEST(Reply, CopiesCalledOnTwoThreadsAnswerOnce) {
  Answers answers;
  {
    shell::Reply reply = answers.reply_for(1);
    shell::Reply copy = reply;
    // Either thread may win, so the test checks the number of answers and not which value arrived.
    std::thread a([&] { reply(json(1)); });
    std::thread b([&] { copy(json(2)); });
    a.join();
    b.join();
  }
  ASSERT_EQ(answers.got.size(), 1u);
  EXPECT_TRUE(answers.got[0].second.ok());
}

// Destroying the last copy of an unanswered reply delivers the error text kDroppedText, so the
// caller is not left waiting.
TEST(Reply, ADroppedCallStillGetsAnAnswer) {
  Answers answers;
  { shell::Reply dropped = answers.reply_for(2); }
  ASSERT_EQ(answers.got.size(), 1u);
  EXPECT_EQ(answers.got[0].second.error(), shell::Reply::kDroppedText);
}

}  // namespace
}  // namespace lumaroc
