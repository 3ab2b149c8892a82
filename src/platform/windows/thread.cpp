#include "platform/thread.h"

#include <windows.h>

#include <memory>

namespace launcher::platform {

struct Thread::Start {
  Entry entry;
  void* argument;
};

namespace {

DWORD WINAPI threadMain(void* raw) {
  const std::unique_ptr<Thread::Start> start(static_cast<Thread::Start*>(raw));
  return static_cast<DWORD>(start->entry(start->argument));
}

}  // namespace

Thread::~Thread() { join(); }

bool Thread::start(Entry entry, void* argument, std::size_t stackSize) {
  if (handle_ != 0) {
    return false;
  }
  auto start = std::make_unique<Start>(Start{entry, argument});
  // The size is the stack's reservation, not its first commit, so that it
  // means the same as the VM's -Xss.
  const HANDLE thread =
      CreateThread(nullptr, stackSize, threadMain, start.get(),
                   stackSize > 0 ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0, nullptr);
  if (thread == nullptr) {
    return false;
  }
  (void)start.release();  // the new thread owns it now
  handle_ = reinterpret_cast<std::uintptr_t>(thread);
  return true;
}

int Thread::join() {
  if (handle_ == 0) {
    return -1;
  }
  const auto thread = reinterpret_cast<HANDLE>(handle_);
  WaitForSingleObject(thread, INFINITE);
  DWORD exitCode = static_cast<DWORD>(-1);
  GetExitCodeThread(thread, &exitCode);
  CloseHandle(thread);
  handle_ = 0;
  return static_cast<int>(exitCode);
}

}  // namespace launcher::platform
