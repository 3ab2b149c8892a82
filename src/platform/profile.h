// INI file access with the rules of the Windows profile functions: names are
// compared without regard to letter case, blanks around names and values are
// trimmed, one pair of enclosing quotes is removed, the first match wins, and
// a write keeps every other line.
#pragma once

#include <string>

namespace launcher::platform {

// Reads `key` of `section` into `value`, cut to `bufferSize` - 1 characters
// as the Windows function cuts it, and returns the number of characters
// stored. A missing file, section or key stores an empty value.
//
//   std::string value;
//   if (readProfileString(file, "Application", "Output File", value, 256) == 255) { /* maybe cut */
//   }
int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize);

// Writes one value, creating the file when it is missing.
bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value);

}  // namespace launcher::platform
