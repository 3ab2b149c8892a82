/* A VM library that ends the process as soon as the launcher asks it to
   create the VM: starting the launcher with it measures the launcher's own
   work up to JNI_CreateJavaVM (configuration, runtime search, environment,
   loading the library, the Java thread). */
#include <unistd.h>

int JNI_GetDefaultJavaVMInitArgs(void* arguments) {
  (void)arguments;
  return -1;
}

int JNI_CreateJavaVM(void** vm, void** env, void* arguments) {
  (void)vm;
  (void)env;
  (void)arguments;
  _exit(0);
}
