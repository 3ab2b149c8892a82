// The JNI 1.1 initialisation record. Current JNI headers no longer declare
// it, yet a VM asked for its defaults with version 1.1 still writes its
// default Java stack size into `javaStackSize`. The fields follow the JNI 1.1
// layout, so the record is 72 bytes on 32-bit Windows and larger where
// pointers take 8 bytes; its size must come from these fields, never from a
// fixed number, or the VM writes past it.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>

namespace launcher {

struct JDK1_1InitArgs {
  jint version;
  char** properties;
  jint checkSource;
  jint nativeStackSize;
  jint javaStackSize;
  jint minHeapSize;
  jint maxHeapSize;
  jint verifyMode;
  char* classpath;
  jint(JNICALL* vfprintf)(FILE* fp, const char* format, va_list args);
  void(JNICALL* exit)(jint code);
  void(JNICALL* abort)();
  jint enableClassGC;
  jint enableVerboseGC;
  jint disableAsyncGC;
  jint verbose;
  jboolean debugging;
  jint debugPort;
};

}  // namespace launcher
