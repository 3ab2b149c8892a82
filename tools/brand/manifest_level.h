// The execution level an application manifest (RT_MANIFEST 1) requests:
// the value of the level attribute of its requestedExecutionLevel element.
// Only that value changes; every other byte of the manifest stays, so the
// code page, DPI awareness and common controls entries the launcher was
// built with are kept as they were written.
#pragma once

#include <string>
#include <string_view>

#include "bytes.h"

namespace brand {

// The levels a manifest may request.
bool isExecutionLevel(std::string_view level);

// Replaces the level attribute's value of every requestedExecutionLevel
// element (with or without a namespace prefix) in the UTF-8 manifest, and
// skips comments, CDATA sections and processing instructions on the way.
// False when the manifest is not UTF-8 text or names no level to replace.
bool setExecutionLevel(Bytes& manifest, std::string_view level, std::string& error);

}  // namespace brand
