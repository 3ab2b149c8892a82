#include "platform/background.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/owners.h"

namespace launcher::platform {

namespace {

constexpr int kLockDescriptor = 3;
// Where close_range is missing (kernels before 5.9), the descriptors below
// this are closed one by one.
constexpr int kDescriptorsToClose = 4096;

}  // namespace

FileLock::~FileLock() { release(); }

// flock belongs to the open file, not to the process: a child that
// inherits the descriptor keeps the lock after the launcher has closed its
// own. The descriptor is closed on exec otherwise, so that the Java
// program's own children hold nothing.
bool FileLock::acquire(const std::string& path) {
  release();
  FileDescriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.isOpen() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    return false;
  }
  handle_ = file.release();
  return true;
}

void FileLock::release() {
  if (held()) {
    close(static_cast<int>(handle_));
    handle_ = kNone;
  }
}

// The process is started through a short-lived child, so that it belongs
// to init rather than to the launcher (which never waits for it) and lives
// in a session of its own, away from the terminal's signals. The launcher
// may have other threads (a VM that ends through System.exit), so between
// fork and exec only calls that are safe there are made, and everything
// they need is prepared before.
bool startBackgroundProcess(const std::vector<std::string>& arguments,
                            const std::string& outputPath, const FileLock& handedOn) {
  if (arguments.empty()) {
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const FileDescriptor output(
      open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  const FileDescriptor input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (!output.isOpen() || !input.isOpen()) {
    return false;
  }
  const int lock = handedOn.held() ? static_cast<int>(handedOn.handle()) : -1;
  const pid_t child = fork();
  if (child < 0) {
    return false;
  }
  if (child == 0) {
    if (setsid() < 0 || fork() != 0) {
      _exit(0);
    }
    constexpr int kLowestPriority = 19;
    setpriority(PRIO_PROCESS, 0, kLowestPriority);
    // What the process writes into the cache folder is private to the
    // user, whatever the umask the launcher was started with.
    umask(077);
    dup2(input.get(), STDIN_FILENO);
    dup2(output.get(), STDOUT_FILENO);
    dup2(output.get(), STDERR_FILENO);
    // The program may have left descriptors open without close-on-exec (a
    // listening socket among them); the process gets none of them, only the
    // lock, as descriptor 3.
    int highest = STDERR_FILENO;
    if (lock >= 0) {
      highest = kLockDescriptor;
      if (lock != kLockDescriptor) {
        dup2(lock, kLockDescriptor);
      } else {
        fcntl(lock, F_SETFD, 0);
      }
    }
    if (close_range(static_cast<unsigned>(highest) + 1, ~0U, 0) != 0) {
      for (int descriptor = highest + 1; descriptor < kDescriptorsToClose; ++descriptor) {
        close(descriptor);
      }
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace launcher::platform
