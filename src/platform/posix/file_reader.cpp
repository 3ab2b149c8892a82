#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/posix/opened_file.h"
#include "platform/posix/owners.h"
#include "platform/posix/system_error_text.h"

namespace launcher::platform {

namespace {

bool fail(SystemError* error, int code) {
  if (error != nullptr) {
    *error = systemError(code);
  }
  return false;
}

// Appends what `file` holds up to its end. Past `limit`, a `whole` read
// fails with EFBIG, any other keeps the first `limit` bytes; a file that
// grows while it is read is held to the limit all the same.
bool readToEnd(int file, std::string& content, std::size_t limit, bool whole, SystemError* error) {
  char chunk[65536];
  for (;;) {
    const ssize_t length = read(file, chunk, sizeof chunk);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0) {
      return fail(error, errno);
    }
    if (length == 0) {
      return true;
    }
    if (content.size() + static_cast<std::size_t>(length) > limit) {
      if (whole) {
        return fail(error, EFBIG);
      }
      content.append(chunk, limit - content.size());
      return true;
    }
    content.append(chunk, static_cast<std::size_t>(length));
  }
}

// Opens `path` for reading when it is a regular file, and tells its size.
// Opening a pipe without O_NONBLOCK waits for a writer; the check that
// follows refuses it before anything is read.
bool openRegularFile(const std::string& path, FileDescriptor& file, std::uint64_t& size,
                     SystemError* error) {
  file = FileDescriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) {
    return fail(error, errno);
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    return fail(error, errno);
  }
  if (!S_ISREG(status.st_mode)) {
    return fail(error, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

// Reads a regular file whole, or only its start when `whole` is false.
bool readRegularFile(const std::string& path, std::string& content, std::size_t limit, bool whole,
                     SystemError* error) {
  FileDescriptor file;
  std::uint64_t size = 0;
  if (!openRegularFile(path, file, size, error)) {
    return false;
  }
  if (whole && size > limit) {
    return fail(error, EFBIG);
  }
  content.clear();
  content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)));
  return readToEnd(file.get(), content, limit, whole, error);
}

}  // namespace

bool readStream(const std::string& path, std::string& content, std::size_t limit,
                SystemError* error) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; once
  // open, the reads wait for data as the java command's reads do.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) {
    return fail(error, errno);
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    return fail(error, errno);
  }
  if (S_ISDIR(status.st_mode)) {
    return fail(error, EISDIR);
  }
  if (S_ISREG(status.st_mode)) {
    return readRegularFile(path, content, limit, true, error);
  }
  const int flags = fcntl(file.get(), F_GETFL);
  if (flags < 0 || fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return fail(error, errno);
  }
  content.clear();
  // A device that never ends (/dev/zero) stops at the limit.
  return readToEnd(file.get(), content, limit, true, error);
}

bool readOpenedFile(int file, std::string& content, std::size_t limit, SystemError* error) {
  content.clear();
  return readToEnd(file, content, limit, true, error);
}

bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error) {
  return readRegularFile(path, content, limit, true, error);
}

bool readFileStart(const std::string& path, std::string& content, std::size_t count) {
  return readRegularFile(path, content, count, false, nullptr);
}

bool RandomAccessFile::open(const std::string& path, SystemError* error) {
  close();
  FileDescriptor file;
  if (!openRegularFile(path, file, size_, error)) {
    return false;
  }
  handle_ = static_cast<std::uintptr_t>(file.release());
  open_ = true;
  return true;
}

bool RandomAccessFile::read(std::uint64_t offset, std::size_t count, std::string& content,
                            SystemError* error) const {
  if (!open_ || offset > size_ || count > size_ - offset) {
    return fail(error, EINVAL);
  }
  content.assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    // pread leaves the descriptor's own position alone, so reads of one
    // file need no order among them.
    const ssize_t length = pread(static_cast<int>(handle_), content.data() + done, count - done,
                                 static_cast<off_t>(offset + done));
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0) {
      return fail(error, errno);
    }
    if (length == 0) {
      return fail(error, EIO);
    }
    done += static_cast<std::size_t>(length);
  }
  return true;
}

void RandomAccessFile::close() {
  if (open_) {
    ::close(static_cast<int>(handle_));
  }
  open_ = false;
  handle_ = 0;
  size_ = 0;
}

bool writeFile(const std::string& path, const std::string& content, SystemError* error) {
  // A file its owner made read-only stays as it is, as it would if it were
  // written in place; the rename alone would not ask.
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(error, errno);
  }
  // A name left by a process of this id is from one long gone.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  (void)unlink(temporary.c_str());
  FileDescriptor file(
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.isOpen()) {
    return fail(error, errno);
  }
  const auto abandon = [&](int code) {
    file.reset();
    (void)unlink(temporary.c_str());
    return fail(error, code);
  };
  // The umask may take bits away from 0600 but never adds any.
  if (fchmod(file.get(), 0600) != 0) {
    return abandon(errno);
  }
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t length = write(file.get(), content.data() + written, content.size() - written);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length <= 0) {
      return abandon(length < 0 ? errno : ENOSPC);
    }
    written += static_cast<std::size_t>(length);
  }
  // A file system may report a full disk only when the data is flushed or
  // the file is closed.
  if (fsync(file.get()) != 0) {
    return abandon(errno);
  }
  if (close(file.release()) != 0) {
    return abandon(errno);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    return abandon(errno);
  }
  return true;
}

}  // namespace launcher::platform
