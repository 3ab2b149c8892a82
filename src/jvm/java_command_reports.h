// What the java command's printing options print, printed by the runtime
// itself, so the text and the stream are those of its own java command:
// -XshowSettings first, then the version.
#pragma once

#include <jni.h>

#include <string>

#include "options/program_start.h"

namespace launcher {

// Prints what the program's javaCommand asks for. False when the start ends
// here (-version, --version), which the java command ends with 0.
bool printJavaCommandReports(JNIEnv* env, const ProgramStart& program);

// Finds the main class in module `module` of the boot layer, as java -m
// does: the class `className` (binary name, with dots), or, when it is
// empty, the class the module's descriptor names, which `className` then
// receives. Null after saying why (the module is not in the boot layer,
// names no main class, or holds no such class).
jclass findModuleMainClass(JNIEnv* env, const std::string& module, std::string& className);

}  // namespace launcher
