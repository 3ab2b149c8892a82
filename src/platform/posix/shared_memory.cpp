#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/owners.h"

namespace launcher::platform {

// The object is this user's alone: one made by another user, or one that
// others may read or write, is not used.
SharedMemory::Opened SharedMemory::open(const std::string& name, std::size_t size) {
  release();
  FileDescriptor block(shm_open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, S_IRUSR | S_IWUSR));
  if (!block.isOpen()) {
    return Opened::Failed;
  }
  struct stat status {};
  if (fstat(block.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return Opened::Failed;
  }
  const bool created = status.st_size == 0;
  // Mapping beyond the object's end would fault on first use.
  if (status.st_size < static_cast<off_t>(size) &&
      ftruncate(block.get(), static_cast<off_t>(size)) != 0) {
    return Opened::Failed;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, block.get(), 0);
  if (view == MAP_FAILED) {
    return Opened::Failed;
  }
  handle_ = static_cast<std::uintptr_t>(block.release());
  open_ = true;
  view_ = view;
  size_ = size;
  return created ? Opened::Created : Opened::Existing;
}

void SharedMemory::release() {
  if (view_ != nullptr) {
    munmap(view_, size_);
    view_ = nullptr;
  }
  if (open_) {
    close(static_cast<int>(handle_));
    open_ = false;
    handle_ = 0;
  }
  size_ = 0;
}

}  // namespace launcher::platform
