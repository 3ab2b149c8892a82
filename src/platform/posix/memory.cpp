#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>

namespace launcher::platform {

// Physical memory from sysinfo. The address space is RLIMIT_AS, or the user
// address space of x86_64 (128 TiB) when it is unlimited. A 64-bit process
// could never fill that with a heap: there the share of the address space
// is taken of what the system can commit, physical memory and swap
// together, so that -Xmx50%T means half of what the machine can hold rather
// than a 64 TiB heap.
MemoryStatus memoryStatus() {
  MemoryStatus status;
  std::uint64_t committable = 0;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    status.totalPhysical = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    committable = status.totalPhysical + static_cast<std::uint64_t>(info.totalswap) * info.mem_unit;
  }
  struct rlimit limit {};
  constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;
  status.availableVirtual = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                ? static_cast<std::uint64_t>(limit.rlim_cur)
                                : kUserAddressSpace;
  if (sizeof(void*) == 8 && committable > 0) {
    status.availableVirtual = std::min(status.availableVirtual, committable);
  }
  return status;
}

}  // namespace launcher::platform
