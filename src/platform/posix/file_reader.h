// Whole-file reads for the Linux layer, with plain system calls: the C++
// stream library would more than double the size of the executable.
#pragma once

#include <cstddef>
#include <string>

namespace launcher::platform {

// Reads the file at `path` into `content`, at most `limit` bytes of it;
// false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& content, std::size_t limit = ~std::size_t{0});

// Replaces the file's content by `content`, creating the file when missing.
bool writeFile(const std::string& path, const std::string& content);

}  // namespace launcher::platform
