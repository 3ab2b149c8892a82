// Ownership of a named shared-memory block and this process's view of it.
#pragma once

#include <cstdint>

namespace launcher::platform {

class SharedMemory {
public:
  SharedMemory() = default;
  ~SharedMemory() { release(); }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  SharedMemory(SharedMemory&&) = delete;
  SharedMemory& operator=(SharedMemory&&) = delete;

  void* view() const { return view_; }
  bool isOpen() const { return handle_ != 0; }

  // Unmaps the view and closes the block; safe to call more than once.
  void release();

private:
  std::uintptr_t handle_ = 0;
  void* view_ = nullptr;
};

}  // namespace launcher::platform
