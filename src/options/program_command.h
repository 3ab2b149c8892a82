// The command that starts the Java program: the arguments main receives,
// and the system properties through which monitoring tools name the
// program (jps -l, jcmd <pid> VM.command_line) as they do for the java
// command.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "options/program_start.h"

namespace launcher {

// Puts the "Arguments" of section "Application" in front of the arguments
// main receives: split and unquoted as the VM parameters are, then each
// expanded. A later start that single-instance mode forwards, and the start
// arguments of a service, are not touched by this.
void prependFixedArguments(const Settings& settings, ProgramStart& program);

// Appends -Dsun.java.command with the main class (or, when only "Main Jar"
// names it, the jar) and main's arguments, unless an option already sets
// that property.
void addProgramCommand(ProgramStart& program);

// Appends -Dsun.java.launcher with the java command's own value, unless an
// option already sets that property; true when it was appended. The VM
// takes the value to mean that the thread which creates it is not the
// process's first one.
bool addLauncherKind(std::vector<std::string>& vmOptions);

}  // namespace launcher
