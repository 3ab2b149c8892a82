// The "JVM Type" setting: which VM library of a runtime home is wanted.
#pragma once

#include <cstdint>

namespace launcher {

enum class JvmType : std::int32_t { Default = 0, Server = 1, FavorServer = 2 };

}  // namespace launcher
