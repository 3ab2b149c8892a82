#include "platform/shared_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace launcher::platform {

namespace {

// The single-instance block's size; the view always maps all of it.
constexpr std::size_t kBlockSize = 1052;

}  // namespace

// The handle is the descriptor plus one, so that descriptor 0 is not taken
// for "nothing open".
void SharedMemory::release() {
  if (view_ != nullptr) {
    munmap(view_, kBlockSize);
    view_ = nullptr;
  }
  if (handle_ != 0) {
    close(static_cast<int>(handle_ - 1));
    handle_ = 0;
  }
}

}  // namespace launcher::platform
