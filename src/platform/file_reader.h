// Whole-file reads and writes with the system's own calls (the C++ stream
// library would more than double the size of the executable). Only regular
// files are read: a pipe or a device (a configuration file linked to
// /dev/zero) would block the launcher or never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/system_error.h"

namespace launcher::platform {

// readFile of platform/files.h lives here too: a file larger than its
// limit fails with EFBIG, one that is no regular file with EINVAL.

// Reads at most the first `count` bytes of the regular file at `path`.
bool readFileStart(const std::string& path, std::string& content, std::size_t count);

// Replaces the file at `path` by a new one that holds `content`: the new
// file is written whole beside the old one, under a name of its own that
// no link can stand in for, flushed to the disk, and renamed over the old
// one (a link of that name is replaced, never followed). Anyone who reads
// `path` meanwhile gets the old file or the new one; on a failure (a full
// disk, a folder that takes no file) the old file stays as it was and
// `error` says why. A file the user may not write (read-only) is not
// replaced. The new file is readable and writable by the user only.
bool writeFile(const std::string& path, const std::string& content, SystemError* error = nullptr);

// A regular file opened once and read in parts at any offset, for a file
// too large to read whole of which only a few parts are wanted (one entry
// of a jar of 100 MB). Others may go on reading the file, and may delete
// it, while it is open.
//
//   platform::RandomAccessFile file;
//   if (file.open(path, &error) && file.read(file.size() - 22, 22, tail, &error)) use(tail);
class RandomAccessFile {
public:
  RandomAccessFile() = default;
  ~RandomAccessFile() { close(); }
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;
  RandomAccessFile(RandomAccessFile&&) = delete;
  RandomAccessFile& operator=(RandomAccessFile&&) = delete;

  // Opens the file at `path` (closing the one open before) and takes its
  // size. False, with the reason in `error` when given, when it cannot be
  // opened or is no regular file (a folder, a pipe, a device).
  bool open(const std::string& path, SystemError* error = nullptr);

  bool isOpen() const { return open_; }
  // The size the file had when it was opened.
  std::uint64_t size() const { return size_; }

  // Replaces `content` by the `count` bytes at `offset`. False when the
  // file is not open, when the range reaches beyond size() (EINVAL on
  // Linux, ERROR_INVALID_PARAMETER on Windows), when the file has shrunk
  // since it was opened so that fewer bytes are there (EIO,
  // ERROR_HANDLE_EOF), or when the system cannot read it.
  bool read(std::uint64_t offset, std::size_t count, std::string& content,
            SystemError* error = nullptr) const;

  // Closes the file; safe to call more than once.
  void close();

private:
  bool open_ = false;
  std::uintptr_t handle_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace launcher::platform
