// A library that lacks the second entry point: it exports it under another
// name, which the launcher's lookup does not find.
#define _JNI_IMPLEMENTATION_
#include "jvm_double_variant.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs_renamed(void* arguments) {
  return jvmDoubleDefaultArgs(arguments);
}

const char* jvmDoubleHelperName(void) { return nullptr; }

}  // extern "C"
