/*
 * Reads and writes single key values in the sections of an INI-style profile file through the
 * Windows private-profile calls. A ProfileFile holds only the path, so every read goes to the file
 * by that path. readProfileString makes a one-off ProfileFile for one read, and writeProfileString
 * calls the write function directly.
 */
#include "platform/profile.h"

#include <windows.h>

namespace launcher::platform {

// The profile functions keep the file they read last; nothing to hold here.
struct ProfileFile::State {};

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}
ProfileFile::~ProfileFile() = default;
void ProfileFile::forget() {}

int ProfileFile::read(const std::string& section, const std::string& key, std::string& value,
                      int bufferSize) {
  // A value longer than bufferSize - 1 characters comes back cut to that length.
  std::string buffer(static_cast<std::size_t>(bufferSize), '\0');
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                static_cast<DWORD>(bufferSize), path_.c_str());
  // The call writes a terminating NUL and returns the count without it, so only `length`
  // characters are kept; a missing key yields the "" default, an empty value and 0.
  value.assign(buffer.data(), length);
  return static_cast<int>(length);
}

int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize) {
  return ProfileFile(filePath).read(section, key, value, bufferSize);
}

bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    filePath.c_str()) != FALSE;
}

}  // namespace launcher::platform
