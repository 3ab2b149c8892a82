// Owners of the Windows layer's handles: each closes what it holds when it
// goes, so no early return can leak one.
#pragma once

#include <windows.h>

namespace launcher::platform {

// A kernel object handle (file, thread, process, mapping, mutex). Both null
// and INVALID_HANDLE_VALUE mean "none", since the calls that open them
// disagree on which one reports a failure.
class KernelHandle {
public:
  explicit KernelHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~KernelHandle() { reset(); }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  KernelHandle(KernelHandle&& other) noexcept : handle_(other.release()) {}
  KernelHandle& operator=(KernelHandle&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }

  bool isOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE release() {
    const HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void reset(HANDLE handle = nullptr) {
    if (isOpen()) {
      CloseHandle(handle_);
    }
    handle_ = handle;
  }

private:
  HANDLE handle_;
};

// A directory search started by FindFirstFileA.
class FindHandle {
public:
  FindHandle(const char* pattern, WIN32_FIND_DATAA& data)
      : handle_(FindFirstFileA(pattern, &data)) {}
  ~FindHandle() {
    if (isOpen()) {
      FindClose(handle_);
    }
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  FindHandle(FindHandle&&) = delete;
  FindHandle& operator=(FindHandle&&) = delete;

  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // The next entry of the search; false at its end.
  bool next(WIN32_FIND_DATAA& data) { return FindNextFileA(handle_, &data) != FALSE; }

private:
  HANDLE handle_;
};

}  // namespace launcher::platform
