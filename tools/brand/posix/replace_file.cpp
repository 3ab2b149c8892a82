/*
 * Replaces a file by writing target.PID.brand with the old file's permission bits, syncing and
 * closing it, and renaming it over the target. After the rename, the parent directory is synced. A
 * failure before the rename completes unlinks the new file and leaves the target as it was.
 */
#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/owners.h"

namespace brand {
namespace {

using launcher::platform::FileDescriptor;

bool failed(std::string& error, const std::string& step) {
  // errno is read here, so this must be called right after the failing call.
  error = step + ": " + std::strerror(errno);
  return false;
}

bool writeAll(int descriptor, ByteView bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    // Writes interrupted by a signal are retried. A zero-byte write counts as a failure so the
    // loop cannot spin.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool writeNewFile(const std::string& path, mode_t mode, ByteView bytes, std::string& error) {
  // O_EXCL with O_NOFOLLOW fails if the name already exists, including as a symbolic link. The
  // file starts at 0600 until fchmod sets its final mode.
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    return failed(error, "cannot create " + path);
  }
  // The permissions are set explicitly, not left to the umask. The close
  // is checked: on some file systems the last write fails only there.
  if (::fchmod(file.get(), mode) != 0 || !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 ||
      ::close(file.release()) != 0) {
    return failed(error, "cannot write " + path);
  }
  return true;
}

}  // namespace

bool replaceFile(const std::filesystem::path& target, ByteView bytes, std::string& error) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    return failed(error, "cannot be examined");
  }
  const std::string fresh = target.string() + "." + std::to_string(::getpid()) + ".brand";
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
  // type bits.
  if (!writeNewFile(fresh, old.st_mode & 07777, bytes, error)) {
    (void)::unlink(fresh.c_str());
    return false;
  }
  if (::rename(fresh.c_str(), target.c_str()) != 0) {
    failed(error, "cannot replace it by " + fresh);
    (void)::unlink(fresh.c_str());
    return false;
  }
  // The rename itself lasts once the folder is on the disk.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Failing to open or sync the folder is ignored. The file has already been replaced, and the
  // call still returns true.
  if (directory.get() >= 0) {
    (void)::fsync(directory.get());
  }
  return true;
}

}  // namespace brand
