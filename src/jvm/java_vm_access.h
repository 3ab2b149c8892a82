// Calls into the VM from threads of the launcher's own: a forwarded second
// start (single-instance mode) and a service stop. Such a call may come
// before the VM exists, or after the run failed to create it; it must never
// reach a VM that is not there. The access opens when the Java program's
// main is about to run and closes when the run ends without a VM, or once
// the VM has been destroyed. A thread that asks for the VM before either
// waits until one of them has happened.
//
//   AttachedThread attached(vm.javaVmAccess);
//   if (JNIEnv* env = attached.env()) { ... one call ... }
#pragma once

#include "platform/sync.h"

struct JavaVM_;
struct JNIEnv_;

namespace launcher {

class JavaVmAccess {
public:
  JavaVmAccess() = default;

  // The VM takes calls from now on; called by the Java thread just before main.
  void open(JavaVM_* javaVm);

  // No thread attaches from now on. Calling it again changes nothing.
  void close();

  // Waits until the access is open or closed; attaches the calling thread
  // to the VM when it is open. Null when there is no VM to attach to, or it
  // refused the thread.
  JNIEnv_* attachCurrentThread();

  // Detaches a thread that attachCurrentThread attached.
  void detachCurrentThread();

  // True once open() was called and close() was not.
  bool isOpen();

private:
  platform::Mutex mutex_;
  platform::Event settled_;
  JavaVM_* javaVm_ = nullptr;      // set while open
  JavaVM_* attachedVm_ = nullptr;  // the VM threads were attached to, for their detach
  bool closed_ = false;
};

// A launcher thread attached to the VM for the length of one scope.
class AttachedThread {
public:
  explicit AttachedThread(JavaVmAccess& access)
      : access_(access), env_(access.attachCurrentThread()) {}
  ~AttachedThread() {
    if (env_ != nullptr) {
      access_.detachCurrentThread();
    }
  }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;
  AttachedThread(AttachedThread&&) = delete;
  AttachedThread& operator=(AttachedThread&&) = delete;

  JNIEnv_* env() const { return env_; }

private:
  JavaVmAccess& access_;
  JNIEnv_* env_;
};

}  // namespace launcher
