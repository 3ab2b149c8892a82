// What a runtime home's release file says about its version, and whether a
// name can stand for a version in the runtime index.
#pragma once

#include <string>
#include <string_view>

namespace launcher::platform {

// JAVA_VERSION of a release file's content, without its quotes; empty when
// there is none.
std::string releaseVersion(std::string_view content);

// True when `name` reads as a version: it holds a number, no number is
// beyond what a version number can be (2147483647), and it is short enough
// for a key name (the registry's own limit is 255 characters). A home whose
// version reads as nothing would otherwise count as version 0 and could
// win through the empty preferred version.
bool isVersionName(std::string_view name);

}  // namespace launcher::platform
