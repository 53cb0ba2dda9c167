// The generated context and the thread it is built on.
#include "lib/generated_context.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "bundle/packed_tables.h"
#include "lib/app_config.h"
#include "shell/acl/acl.h"

namespace lumaroc {

namespace {

// Shared by both threads without a lock: the caller touches result again only after the join.
struct Job {
  const std::function<shell::Context()>* build;
  std::optional<shell::Context> result;
};

void* context_thread(void* data) {
  auto* job = static_cast<Job*>(data);
  // Linux keeps 15 bytes of a thread's name.
  char name[16] = {};
  // Copying at most 15 bytes leaves the last zero of the array as terminator; a 20-byte name loses
  // its final 5.
  std::memcpy(name, kContextThreadName, std::min(sizeof name - 1, std::strlen(kContextThreadName)));
  pthread_setname_np(pthread_self(), name);
  try {
    job->result = (*job->build)();
  } catch (...) {
    // An exception escaping a thread's start function would terminate the process, so a throw
    // becomes an empty result, which the caller turns into ContextBuildFailed.
    job->result.reset();
  }
  return nullptr;
}

}  // namespace

ContextOutcome build_context_on_thread(const std::function<shell::Context()>& build) {
  Job job{&build, std::nullopt};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread;
  const int error = pthread_create(&thread, &attr, &context_thread, &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns its error number instead of setting errno; no thread exists then, so
  // there is nothing to join.
  if (error != 0) return ContextThreadFailed{std::strerror(error)};
  // The thread uses job and build through pointers into this call, so it must end before they go.
  pthread_join(thread, nullptr);
  if (!job.result) return ContextBuildFailed{};
  return *job.result;
}

shell::Context generate_context() {
  return shell::Context{&app_config(), &shell::acl::compiled_grant(), &bundle::compiled_table()};
}

}  // namespace lumaroc
