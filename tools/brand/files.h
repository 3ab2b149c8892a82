// The files the brand tool reads: the executable and the icon, each read
// whole, up to a limit, before anything is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "bytes.h"

namespace brand {

// The path a UTF-8 argument names, on every system: Windows paths are
// UTF-16 underneath, POSIX paths take the bytes as they are.
std::filesystem::path pathFromUtf8(std::string_view text);

// Replaces `bytes` by the content of the file at `path`. False, with
// `error` saying why in words that follow the file's name, when it does not
// exist, is not a regular file, holds more than `limit` bytes (a whole
// number of megabytes; the message calls the file `kind`, such as "an
// icon"), or cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string_view kind, std::size_t limit,
                   Bytes& bytes, std::string& error);

// False, with `error` set, when the file at `path` is marked read-only
// (no write permission for its owner, or the read-only attribute on
// Windows). Replacing it by renaming would otherwise succeed wherever its
// folder may be written, and silently undo what its owner asked for.
bool checkWritable(const std::filesystem::path& path, std::string& error);

}  // namespace brand
