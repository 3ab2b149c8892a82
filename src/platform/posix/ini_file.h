// The launcher's own INI reader and writer, following the observable rules
// of the Windows profile functions so that one configuration file reads the
// same on both platforms.
#pragma once

#include <string>

namespace launcher::platform {

// The value of `key` in the first section named `section` (names without
// regard to letter case; keys before any section belong to the section ""),
// trimmed and with one pair of enclosing quotes removed; empty when absent.
std::string findIniValue(const std::string& content, const std::string& section,
                         const std::string& key);

// `content` with `key` of `section` set to `value`. Only the line of the key
// changes; a missing key is added at the end of its section and a missing
// section at the end of the file.
std::string withIniValue(const std::string& content, const std::string& section,
                         const std::string& key, const std::string& value);

}  // namespace launcher::platform
