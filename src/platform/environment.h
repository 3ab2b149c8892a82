// The process environment: reading, setting and %NAME% expansion. One
// configuration file serves both platforms, so Linux expands the same
// %NAME% references that Windows does.
#pragma once

#include <string>

namespace launcher::platform {

// True and the value when the variable is set (also when set to empty).
bool environmentVariable(const std::string& name, std::string& value);

// The value of a variable; empty when it is not set.
inline std::string environmentValue(const std::string& name) {
  std::string value;
  environmentVariable(name, value);
  return value;
}

// Sets a variable of the process, inherited by everything it starts; false
// when the system refuses the value (Windows takes 32K characters at most).
bool setEnvironmentVariable(const std::string& name, const std::string& value);

// Removes a variable from the process's environment.
void removeEnvironmentVariable(const std::string& name);

// Replaces every %NAME% of a set variable by its value; references to unset
// variables stay as written. False leaves `text` unchanged.
bool expandEnvironment(std::string& text);

// The variable that lists the folders searched for programs ("Path" on
// Windows, "PATH" on Linux) and the one searched for native libraries
// ("Path" on Windows, "LD_LIBRARY_PATH" on Linux).
extern const char* const kProgramSearchVariable;
extern const char* const kLibrarySearchVariable;

// The separator between the entries of such a list (';' or ':').
extern const char kPathListSeparator;

// True where the VM composes its native library path from the library
// search variable followed by its own default system folders (Linux, whose
// defaults hold the JNI libraries of packaged programs): the launcher then
// hands its library folders over in that variable while the VM is created,
// since an option would replace the defaults. False where the option
// carries the whole list (Windows, where the defaults are the Path that
// the launcher's list already holds).
bool vmReadsLibrarySearchVariable();

}  // namespace launcher::platform
