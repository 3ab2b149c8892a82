#include "platform/memory.h"

#include <windows.h>

namespace launcher::platform {

// The classic status call reports 32-bit byte counts, which the i686
// launcher uses as they are. A 64-bit launcher asks the extended call so
// that more than 4 GiB is not cut to 32 bits.
MemoryStatus memoryStatus() {
  MemoryStatus status;
  if constexpr (sizeof(void*) == 4) {
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    status.totalPhysical = memory.dwTotalPhys;
    status.availableVirtual = memory.dwAvailVirtual;
  } else {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
      status.totalPhysical = memory.ullTotalPhys;
      status.availableVirtual = memory.ullAvailVirtual;
    }
  }
  return status;
}

}  // namespace launcher::platform
