// The thread the application's context is built on (the system's own
// thread call: it is the one that takes a stack size and a name).
#include "app/startup/context_thread.h"

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <pthread.h>
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace lumaroc {

namespace {

struct Job {
  const std::function<shell::Context()>* build;
  std::optional<shell::Context> result;
};

void run_job(Job& job) {
  try {
    job.result = (*job.build)();
  } catch (...) {
    job.result.reset();
  }
}

#ifdef _WIN32

unsigned __stdcall context_thread(void* data) {
  // Looked up, not linked: not every toolchain's headers declare it.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    if (auto set = reinterpret_cast<SetDescription>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")))) {
      const std::wstring name(kContextThreadName, kContextThreadName + std::strlen(kContextThreadName));
      set(GetCurrentThread(), name.c_str());
    }
  }
  run_job(*static_cast<Job*>(data));
  return 0;
}

std::string system_error_text(DWORD code) {
  char* buffer = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
  std::string text = n > 0 && buffer != nullptr ? std::string(buffer, n) : "error " + std::to_string(code);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

#else

void* context_thread(void* data) {
  // Linux keeps 15 bytes of a thread's name.
  char name[16] = {};
  std::memcpy(name, kContextThreadName, std::min(sizeof name - 1, std::strlen(kContextThreadName)));
  pthread_setname_np(pthread_self(), name);
  run_job(*static_cast<Job*>(data));
  return nullptr;
}

#endif

}  // namespace

ContextOutcome build_context_on_thread(const std::function<shell::Context()>& build) {
  Job job{&build, std::nullopt};
#ifdef _WIN32
  // The CRT's thread call, so that the C runtime is set up on the thread;
  // the size is the stack's reservation, as for the main thread.
  const auto handle = _beginthreadex(nullptr, static_cast<unsigned>(kContextThreadStack), &context_thread, &job,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) return ContextThreadFailed{system_error_text(GetLastError())};
  auto* thread = reinterpret_cast<HANDLE>(handle);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#else
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextThreadStack);
  pthread_t thread;
  const int error = pthread_create(&thread, &attr, &context_thread, &job);
  pthread_attr_destroy(&attr);
  if (error != 0) return ContextThreadFailed{std::strerror(error)};
  pthread_join(thread, nullptr);
#endif
  if (!job.result) return ContextBuildFailed{};
  return *job.result;
}

}  // namespace lumaroc
