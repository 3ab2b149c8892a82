/* A library that one variant of the VM double imports, standing for the
   DLLs a real runtime's jvm.dll depends on. Where the loader finds it (or
   does not) shows which folders the launcher lets it search. */
__declspec(dllexport) const char* jvm_helper_name(void) { return "jvm_helper.dll"; }
