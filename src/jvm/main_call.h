// The Java thread's work once the VM exists: it finds the main class and
// calls its main with the launcher's arguments, and leaves the VM.
#pragma once

#include "core/settings.h"
#include "jvm/running_vm.h"
#include "options/program_start.h"

namespace launcher {

// Finds the main class and calls main; true when the thread then detached
// cleanly. From the moment main is called the VM access is open.
bool invokeMainClass(const Settings& settings, ProgramStart& program, RunningVm& vm);

}  // namespace launcher
