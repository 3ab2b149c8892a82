// Loading the runtime's VM library and creating the VM from the options the
// launcher prepared.
#pragma once

#include <cstdint>

namespace launcher {

struct LauncherContext;

// Loads `jvmLibraryPath` and takes its two entry points; false after
// printing why (MessageId::LoadLibraryFailed, or MessageId::NoCreateJavaVm
// as a system error).
bool loadJvmLibrary(LauncherContext& context);

// The runtime's default Java stack size in bytes, 0 when it names none.
std::uint32_t queryDefaultStackSize(const LauncherContext& context);

// True when the loaded runtime is of Java 9 or later: it accepts the JNI
// version that came with Java 9.
bool runtimeIsJava9OrLater(const LauncherContext& context);

// Creates the VM on the calling thread, which becomes the only user of
// `jniEnv`, and redirects the Java output streams; false after printing why
// (MessageId::JniException).
bool createJavaVm(LauncherContext& context);

// Destroys the VM, which waits for the Java program's non-daemon threads.
void destroyJavaVm(LauncherContext& context);

}  // namespace launcher
