#include "platform/memory.h"

#include <windows.h>

#include <algorithm>

namespace launcher::platform {

// The classic status call reports 32-bit byte counts, which the i686
// launcher uses as they are. A 64-bit launcher asks the extended call so
// that more than 4 GiB is not cut to 32 bits. Its address space (128 TiB)
// is no bound a heap could meet: there the share of the address space is
// taken of what the system can commit (the commit limit of physical memory
// and page file), so that -Xmx50%T means half of what the machine can hold.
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
      status.availableVirtual = std::min(memory.ullAvailVirtual, memory.ullTotalPageFile);
    }
  }
  return status;
}

}  // namespace launcher::platform
