// Ownership of a named shared-memory block and this process's view of it.
//
//   platform::SharedMemory block;
//   if (block.open(name, 1052) != platform::SharedMemory::Opened::Failed) use(block.view());
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace launcher::platform {

class SharedMemory {
public:
  enum class Opened { Created, Existing, Failed };

  SharedMemory() = default;
  ~SharedMemory() { release(); }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  SharedMemory(SharedMemory&&) = delete;
  SharedMemory& operator=(SharedMemory&&) = delete;

  // Creates the block `name` of `size` bytes, or opens the one of that name
  // that exists, and maps `size` bytes of it; Failed when no such view can
  // be had. On Windows the block is a mapping backed by the paging file,
  // gone with its last handle, and a handle that was had stays open after a
  // failure; views are mapped by pages, so a smaller mapping may still give
  // one, whose bytes past the mapping's end read as zero. On Linux it is a
  // POSIX shared-memory object that only this user may read or write; one
  // that is too small is grown, since the object outlives a process that
  // ended without removing it.
  Opened open(const std::string& name, std::size_t size);

  void* view() const { return view_; }
  bool isOpen() const { return open_; }
  // The OS's handle of the block (on Linux its descriptor), for the code
  // that locks it; only while it is open.
  std::uintptr_t handle() const { return handle_; }

  // Unmaps the view and closes the block; safe to call more than once.
  void release();

private:
  bool open_ = false;
  std::uintptr_t handle_ = 0;
  void* view_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace launcher::platform
