// The launcher's own INI reader and writer, following the observable rules
// of the Windows profile functions so that one configuration file reads the
// same on both platforms. It works on UTF-8 text (or on bytes taken as they
// are) and calls no OS function. The file is walked line by line without keeping
// the lines, so a file of millions of lines costs time and memory in
// proportion to its size, once.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace launcher::platform {

// A configuration file read once and asked for any number of values. Where
// each section starts is found in one walk over the file; a section's keys
// are indexed the first time a value of that section is asked for.
class IniIndex {
public:
  explicit IniIndex(std::string content);

  // The value of `key` in the first section named `section` (names without
  // regard to letter case; keys before any section belong to the section
  // ""), trimmed and with one pair of enclosing quotes removed; empty when
  // absent.
  std::string value(const std::string& section, const std::string& key);

private:
  struct Range {
    std::size_t begin;
    std::size_t end;
  };
  std::string content_;
  std::map<std::string, Range> sections_;                          // by lower-case name
  std::map<std::string, std::map<std::string, Range>> keyValues_;  // section -> key -> value
};

// One value of `content`, as IniIndex::value gives it.
std::string findIniValue(const std::string& content, const std::string& section,
                         const std::string& key);

// `content` with `key` of `section` set to `value`. Only the line of the key
// changes; a missing key is added after the last line of its section that is
// not blank, and a missing section at the end of the file.
std::string withIniValue(const std::string& content, const std::string& section,
                         const std::string& key, const std::string& value);

}  // namespace launcher::platform
