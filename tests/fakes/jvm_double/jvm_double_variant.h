// The few points where the variants of the VM double differ. The double's
// body is compiled once and each variant links it with a small file of its
// own that settles these points.
#pragma once

#include <jni.h>

extern "C" {

// Answers JNI_GetDefaultJavaVMInitArgs; each variant decides under which name
// (if any) it exports that entry point.
jint jvmDoubleDefaultArgs(void* arguments);

// The name reported by the library the variant imports, or null when it
// imports none.
const char* jvmDoubleHelperName(void);

}  // extern "C"
