/* A shared library that looks like a VM library but exports neither JNI
   entry point, for the launcher's error path. */
int not_a_java_vm(void) { return 0; }
