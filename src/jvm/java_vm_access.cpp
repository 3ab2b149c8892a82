#include "jvm/java_vm_access.h"

#include <jni.h>

namespace launcher {

void JavaVmAccess::open(JavaVM_* javaVm) {
  {
    const platform::ScopedLock lock(mutex_);
    if (closed_) {
      return;
    }
    javaVm_ = javaVm;
    attachedVm_ = javaVm;
  }
  settled_.set();
}

void JavaVmAccess::close() {
  {
    const platform::ScopedLock lock(mutex_);
    closed_ = true;
    javaVm_ = nullptr;
  }
  settled_.set();
}

// The attach happens under the lock, so close() cannot slip in between the
// check and the attach: once close() has returned, no thread attaches.
JNIEnv_* JavaVmAccess::attachCurrentThread() {
  settled_.wait();
  const platform::ScopedLock lock(mutex_);
  if (javaVm_ == nullptr) {
    return nullptr;
  }
  void* env = nullptr;
  if (javaVm_->AttachCurrentThread(&env, nullptr) != JNI_OK) {
    return nullptr;
  }
  return static_cast<JNIEnv*>(env);
}

// Destroying the VM waits for every attached thread, so the VM a thread was
// attached to is still there when it detaches, even if the access has been
// closed meanwhile.
void JavaVmAccess::detachCurrentThread() {
  JavaVM* javaVm = nullptr;
  {
    const platform::ScopedLock lock(mutex_);
    javaVm = attachedVm_;
  }
  if (javaVm != nullptr) {
    javaVm->DetachCurrentThread();
  }
}

bool JavaVmAccess::isOpen() {
  const platform::ScopedLock lock(mutex_);
  return javaVm_ != nullptr;
}

}  // namespace launcher
