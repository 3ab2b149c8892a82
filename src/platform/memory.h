// The memory figures that VM parameters may be given as a share of.
#pragma once

#include <cstdint>

namespace launcher::platform {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;     // bytes of physical memory
  std::uint64_t availableVirtual = 0;  // bytes of address space the process may still use
};

MemoryStatus memoryStatus();

}  // namespace launcher::platform
