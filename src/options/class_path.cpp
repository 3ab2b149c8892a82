/*
 * Cuts a class path into entries, replaces each wildcard entry by the sorted jar files of its
 * folder and joins the result again with the list separator.
 */
#include "options/class_path.h"

#include <algorithm>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher {

namespace {

bool endsWithSeparator(const std::string& text) {
  // The second test rejects a separator byte that is really the trailing byte of a double-byte
  // character.
  return !text.empty() && platform::isDirSeparator(text.back()) &&
         platform::findLastSingleByte(text, text.back()) == text.size() - 1;
}

bool isJarName(const std::string& name) { return name.ends_with(".jar") || name.ends_with(".JAR"); }

// The jar files an entry stands for; empty when it is no wildcard entry or
// its folder holds none.
std::vector<std::string> wildcardJars(const std::string& entry) {
  if (entry.empty() || entry.back() != '*') {
    return {};
  }
  const std::string folder = entry.substr(0, entry.size() - 1);
  // So "lib*" stays as written, as does an entry that names an existing file.
  if ((!folder.empty() && !endsWithSeparator(folder)) || platform::fileExists(entry)) {
    return {};
  }
  std::vector<std::string> names;
  if (!platform::listFolder(folder, names)) {
    return {};
  }
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return !isJarName(name); }),
              names.end());
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    name.insert(0, folder);
  }
  return names;
}

}  // namespace

std::vector<std::string> classPathEntries(const std::string& classPath) {
  // Starts with one entry so that "" yields one empty entry and "a::b" yields "a", "" and "b".
  std::vector<std::string> entries(1);
  for (std::size_t at = 0; at < classPath.size(); ++at) {
    const char c = classPath[at];
    // A lead byte takes the next byte with it, so a second byte equal to the separator never cuts
    // the path.
    if (platform::isLeadByte(static_cast<unsigned char>(c)) && at + 1 < classPath.size()) {
      entries.back() += c;
      entries.back() += classPath[++at];
    } else if (c == platform::kPathListSeparator) {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

std::string expandClassPathWildcards(const std::string& classPath) {
  std::string expanded;
  // The separator goes between entries rather than after each, so empty entries survive: entries
  // "a" and "" give "a:" again.
  bool first = true;
  const auto append = [&](const std::string& entry) {
    if (!first) {
      expanded += platform::kPathListSeparator;
    }
    expanded += entry;
    first = false;
  };
  for (const std::string& entry : classPathEntries(classPath)) {
    const std::vector<std::string> jars = wildcardJars(entry);
    if (jars.empty()) {
      append(entry);
    }
    for (const std::string& jar : jars) {
      append(jar);
    }
  }
  return expanded;
}

}  // namespace launcher
