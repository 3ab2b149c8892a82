#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace launcher::platform {

// Physical memory from sysinfo; the address space from RLIMIT_AS, or the
// user address space of x86_64 (128 TiB) when it is unlimited.
MemoryStatus memoryStatus() {
  MemoryStatus status;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    status.totalPhysical = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
  }
  struct rlimit limit {};
  constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;
  status.availableVirtual = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                ? static_cast<std::uint64_t>(limit.rlim_cur)
                                : kUserAddressSpace;
  return status;
}

}  // namespace launcher::platform
