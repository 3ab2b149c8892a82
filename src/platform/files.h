// File system primitives the launcher needs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace launcher::platform {

// True when a search for exactly this path finds a file or folder.
bool fileExists(const std::string& path);

// Creates one folder; the result is the call's verdict (an existing folder
// is a failure the callers ignore).
bool createDirectory(const std::string& path);

// True when both paths name one existing file, whatever their spelling.
bool sameFile(const std::string& first, const std::string& second);

// The most the launcher reads of a file a user hands it (a configuration
// or an argument file). No such file is this large; one that is (or a link
// to a device that never ends) is not read at all rather than taking the
// machine's memory.
inline constexpr std::size_t kLargestUserFile = std::size_t{64} << 20;

// What reading a file the launcher is given would meet: nothing there, a
// regular file that opens for reading, something that is no regular file (a
// folder, a pipe, a device), a file that cannot be read, with the reason
// (no permission, a loop of links, a link to nothing), or a regular file of
// more than `limit` bytes, which readFile would refuse.
enum class FileState { Missing, Readable, NotRegular, Unreadable, TooLarge };
FileState probeFile(const std::string& path, SystemError& error,
                    std::size_t limit = kLargestUserFile);

// Reads the regular file at `path` whole into `content`. False, with the
// reason in `error` when given, when it cannot be opened or read, is no
// regular file (a folder, a pipe, a device), or is larger than `limit`
// bytes.
bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error = nullptr);

// Reads what `path` gives to its end, as the java command reads an
// argument file: a regular file, or anything else that opens for reading
// (a pipe, a device such as /dev/null or NUL), held to `limit` bytes. A
// named pipe that nobody writes to reads as empty instead of waiting for a
// writer. False, with the reason in `error`, for a folder, for what cannot
// be opened or read, and for more than `limit` bytes.
bool readStream(const std::string& path, std::string& content, std::size_t limit,
                SystemError* error);

// The names of the entries of `folder` (the current folder when empty),
// without "." and "..", in the order the system lists them; false when the
// folder cannot be listed.
bool listFolder(const std::string& folder, std::vector<std::string>& names);

// True when `text` is valid text in the system's 8-bit encoding (UTF-8 on
// Linux, the ANSI code page on Windows), so that a file name made of it
// reaches the Java side unchanged.
bool isValidText(const std::string& text);

}  // namespace launcher::platform
