// Launcher texts as Java strings. The Java side decodes the bytes with the
// VM's default character set (the String(byte[]) constructor), never as the
// modified UTF-8 of the JNI string functions, so 8-bit text arrives as the
// platform's own programs would hand it over.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace launcher {

// A new local string reference, or null with the VM's exception pending.
jstring toJavaString(JNIEnv* env, const std::string& text);

// A new local String[] reference (empty for an empty list), or null.
jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts);

}  // namespace launcher
