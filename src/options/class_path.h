// The class path as the VM gets it. The VM takes its entries literally, so
// the launcher does what the java command does for "-cp lib/*": an entry
// that names a folder followed by "*" stands for the folder's jar files.
//
//   expandClassPathWildcards("lib/*:classes");  // "lib/a.jar:lib/b.jar:classes"
#pragma once

#include <string>
#include <vector>

namespace launcher {

// The entries of a class path, cut at the list separator where it is a
// character of its own (not the second byte of a double-byte one). Empty
// entries are kept: the VM reads them as the current folder.
std::vector<std::string> classPathEntries(const std::string& classPath);

// Replaces every entry that is "*" or a folder followed by a separator and
// "*" ("lib/*", on Windows also "lib\*") by the names of the folder's files
// that end in ".jar" or ".JAR", not looking into subfolders, in byte order,
// each with the entry's folder part in front. An entry whose folder holds no
// such file, or cannot be listed, or that names an existing file, stays as
// it is.
std::string expandClassPathWildcards(const std::string& classPath);

}  // namespace launcher
