// Loading the runtime's VM library and creating the VM from the options the
// launcher prepared.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "jvm/running_vm.h"
#include "options/program_start.h"

namespace launcher {

// Loads `jvmLibraryPath` and takes its two entry points; false after
// printing why (MessageId::LoadLibraryFailed, or MessageId::NoCreateJavaVm
// as a system error).
bool loadJvmLibrary(const std::string& jvmLibraryPath, RunningVm& vm);

// The runtime's default Java stack size in bytes, 0 when it names none.
std::uint32_t queryDefaultStackSize(const RunningVm& vm);

// True when the loaded runtime is of Java 9 or later: it accepts the JNI
// version that came with Java 9.
bool runtimeIsJava9OrLater(const RunningVm& vm);

// Creates the VM on the calling thread, which becomes the only user of
// `jniEnv`, and redirects the Java output streams; false after printing why
// (MessageId::JniException).
bool createJavaVm(const Settings& settings, ProgramStart& program, RunningVm& vm);

// Destroys the VM, which waits for the Java program's non-daemon threads.
void destroyJavaVm(RunningVm& vm);

}  // namespace launcher
