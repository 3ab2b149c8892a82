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

namespace {

// A thread attached through JNI starts without a context class loader,
// while main runs with the application class loader as its own. Code that
// loads classes through the context loader (a Clojure eval, ServiceLoader)
// then fails in secondaryMain or stop() though it works in main, so the
// attached thread gets the loader main has. Without it the thread goes on
// as it was: the call itself may still work.
void takeMainsContextClassLoader(JNIEnv* env) {
  const jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  const jmethodID systemLoader = loaderClass == nullptr
                                     ? nullptr
                                     : env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                              "()Ljava/lang/ClassLoader;");
  const jobject loader =
      systemLoader == nullptr ? nullptr : env->CallStaticObjectMethod(loaderClass, systemLoader);
  const jclass threadClass = loader == nullptr ? nullptr : env->FindClass("java/lang/Thread");
  const jmethodID currentThread =
      threadClass == nullptr
          ? nullptr
          : env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
  const jobject thread =
      currentThread == nullptr ? nullptr : env->CallStaticObjectMethod(threadClass, currentThread);
  const jmethodID setLoader =
      thread == nullptr
          ? nullptr
          : env->GetMethodID(threadClass, "setContextClassLoader", "(Ljava/lang/ClassLoader;)V");
  if (setLoader != nullptr) {
    env->CallVoidMethod(thread, setLoader, loader);
  }
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionClear();
  }
  for (const jobject reference : {jobject{loaderClass}, loader, jobject{threadClass}, thread}) {
    if (reference != nullptr) {
      env->DeleteLocalRef(reference);
    }
  }
}

}  // namespace

// The attach happens under the lock, so close() cannot slip in between the
// check and the attach: once close() has returned, no thread attaches.
JNIEnv_* JavaVmAccess::attachCurrentThread() {
  settled_.wait();
  JNIEnv* env = nullptr;
  {
    const platform::ScopedLock lock(mutex_);
    if (javaVm_ == nullptr) {
      return nullptr;
    }
    void* attached = nullptr;
    if (javaVm_->AttachCurrentThread(&attached, nullptr) != JNI_OK) {
      return nullptr;
    }
    env = static_cast<JNIEnv*>(attached);
  }
  takeMainsContextClassLoader(env);
  return env;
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
