// A thread with a chosen stack size whose exit code the starter collects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace launcher::platform {

class Thread {
public:
  using Entry = int (*)(void* argument);

  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  Thread(Thread&&) = delete;
  Thread& operator=(Thread&&) = delete;

  // Starts `entry(argument)` on a new thread; a stack size of 0 takes the
  // executable's default.
  bool start(Entry entry, void* argument, std::size_t stackSize);

  // Waits for the thread and returns its exit code (-1 when none was started).
  int join();

  bool started() const { return handle_ != 0; }

  // What the new thread is handed: the entry, its argument, and room for
  // the exit code where the OS does not keep one.
  struct Start;

private:
  std::uintptr_t handle_ = 0;
};

}  // namespace launcher::platform
