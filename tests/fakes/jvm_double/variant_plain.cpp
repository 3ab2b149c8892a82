// The double as a runtime's jvm.dll is: both entry points, no dependency.
#define _JNI_IMPLEMENTATION_
#include "jvm_double_variant.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* arguments) {
  return jvmDoubleDefaultArgs(arguments);
}

const char* jvmDoubleHelperName(void) { return nullptr; }

}  // extern "C"
