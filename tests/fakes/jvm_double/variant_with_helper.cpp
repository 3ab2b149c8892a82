// A jvm.dll that imports a library of its own, as a runtime's does; where the
// loader finds it shows which folders the launcher lets it search.
#define _JNI_IMPLEMENTATION_
#include "jvm_double_variant.h"

extern "C" {

__declspec(dllimport) const char* jvm_helper_name(void);

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* arguments) {
  return jvmDoubleDefaultArgs(arguments);
}

const char* jvmDoubleHelperName(void) { return jvm_helper_name(); }

}  // extern "C"
