// The loaded VM library and the VM it created: the record that loading
// fills, the Java thread uses, and the teardown empties.
#pragma once

#include "jvm/java_vm_access.h"

namespace launcher {

struct RunningVm {
  // JNI_CreateJavaVM and JNI_GetDefaultJavaVMInitArgs of the loaded
  // library; java_vm.cpp calls them with their JNI types.
  void* createJavaVmEntry = nullptr;
  void* getDefaultInitArgsEntry = nullptr;
  JavaVM_* javaVm = nullptr;
  // The Java thread's environment, valid only on that thread.
  JNIEnv_* jniEnv = nullptr;
  // How threads other than the Java thread reach the VM.
  JavaVmAccess javaVmAccess;
  // An exception escaped main.
  bool mainThrew = false;
};

}  // namespace launcher
