// INI file access with the rules of the Windows profile functions: names are
// compared without regard to letter case, blanks around names and values are
// trimmed, one pair of enclosing quotes is removed, the first match wins, and
// a write keeps every other line.
#pragma once

#include <memory>
#include <string>

#include "platform/system_error.h"

namespace launcher::platform {

// One INI file asked for many values. The Windows profile functions keep
// the file they read last themselves; the Linux reader reads and walks the
// file once, when the first value is asked for, and again only after
// forget(). A file that is missing or no regular file reads as empty.
//
//   ProfileFile file(path);
//   std::string value;
//   if (file.read("Application", "Output File", value, 256) == 255) { /* maybe cut */ }
class ProfileFile {
public:
  explicit ProfileFile(std::string path = {});
  ~ProfileFile();
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;
  ProfileFile(ProfileFile&&) = delete;
  ProfileFile& operator=(ProfileFile&&) = delete;

  const std::string& path() const { return path_; }

  // Reads `key` of `section` into `value`, cut to `bufferSize` - 1
  // characters as the Windows function cuts it, and returns the number of
  // characters stored. A missing file, section or key stores an empty value.
  int read(const std::string& section, const std::string& key, std::string& value, int bufferSize);

  // The file has changed (a write-back): the next read reads it anew.
  void forget();

  // Takes the file's bytes as read already (through a descriptor that was
  // checked) instead of reading the file by its name.
  void use(const std::string& bytes);

  struct State;

private:
  std::string path_;
  std::unique_ptr<State> state_;
};

// One value of one file, read through a ProfileFile of its own.
int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize);

// Writes one value, creating the file when it is missing; the file is
// replaced whole (see writeFile in file_reader.h), and `error` says why it
// could not be. Without `keepOtherLines` the file's old content is not
// read: a file the launcher does not trust is replaced by one that holds
// only this value.
bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value,
                        SystemError* error = nullptr, bool keepOtherLines = true);

}  // namespace launcher::platform
