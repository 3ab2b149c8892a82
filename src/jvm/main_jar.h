// The main class that a jar names in its manifest, read through the VM's
// own jar reader: the launcher carries no reader of zip files for it.
#pragma once

#include <jni.h>

#include <string>

namespace launcher {

// The Main-Class of the manifest of `jarPath`, in the launcher's 8-bit
// text, as written (with dots). False after the VM's description of what
// it met and MessageId::MainJarUnreadable when the jar or its manifest
// cannot be read, or after MessageId::NoMainClassInJar when the manifest
// names no main class.
bool readManifestMainClass(JNIEnv* env, const std::string& jarPath, std::string& mainClass);

}  // namespace launcher
