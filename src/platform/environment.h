// The process environment, read only.
#pragma once

#include <string>

namespace launcher::platform {

// The value of the environment variable `name`; empty when it is not set.
std::string environmentValue(const std::string& name);

}  // namespace launcher::platform
