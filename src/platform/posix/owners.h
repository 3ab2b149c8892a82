// Owners of the Linux layer's descriptors: each closes what it holds when
// it goes, so no early return can leak one.
#pragma once

#include <dirent.h>
#include <unistd.h>

namespace launcher::platform {

class FileDescriptor {
public:
  explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }

  bool isOpen() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  int release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }
  void reset(int descriptor = -1) {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
    descriptor_ = descriptor;
  }

private:
  int descriptor_;
};

class DirectoryStream {
public:
  explicit DirectoryStream(const char* path) : directory_(opendir(path)) {}
  ~DirectoryStream() {
    if (directory_ != nullptr) {
      closedir(directory_);
    }
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
  DirectoryStream(DirectoryStream&&) = delete;
  DirectoryStream& operator=(DirectoryStream&&) = delete;

  bool isOpen() const { return directory_ != nullptr; }
  // The next entry, or null at the end.
  const dirent* next() { return readdir(directory_); }

private:
  DIR* directory_;
};

}  // namespace launcher::platform
