#include "platform/shared_memory.h"

#include <windows.h>

namespace launcher::platform {

SharedMemory::Opened SharedMemory::open(const std::string& name, std::size_t size) {
  release();
  const HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            static_cast<DWORD>(size), name.c_str());
  // Only a mapping this call made leaves the error code at 0; an existing
  // one is returned at its own size with ERROR_ALREADY_EXISTS.
  const DWORD error = GetLastError();
  if (mapping == nullptr) {
    return Opened::Failed;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(mapping);
  open_ = true;
  // Asking for exactly `size` bytes makes the view fail on a smaller mapping
  // instead of ending short of the block's last field.
  view_ = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
  if (view_ == nullptr) {
    return Opened::Failed;
  }
  size_ = size;
  return error == 0 ? Opened::Created : Opened::Existing;
}

void SharedMemory::release() {
  if (view_ != nullptr) {
    UnmapViewOfFile(view_);
    view_ = nullptr;
  }
  if (open_) {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    open_ = false;
    handle_ = 0;
  }
  size_ = 0;
}

}  // namespace launcher::platform
