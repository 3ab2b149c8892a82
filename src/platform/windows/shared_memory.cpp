#include "platform/shared_memory.h"

#include <windows.h>

namespace launcher::platform {

void SharedMemory::release() {
  if (view_ != nullptr) {
    UnmapViewOfFile(view_);
    view_ = nullptr;
  }
  if (handle_ != 0) {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = 0;
  }
}

}  // namespace launcher::platform
