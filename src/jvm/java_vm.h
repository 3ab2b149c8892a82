// Loading the runtime library and running the Java program on its own thread.
#pragma once

namespace launcher {

struct LauncherContext;

// Loads `jvmLibraryPath` and takes its entry points; false after printing
// why.
bool loadJvmLibrary(LauncherContext& context);

// Starts the Java thread, which creates the VM and calls main, and waits for
// it; 0 when the thread left the VM cleanly.
int runJavaThread(LauncherContext& context);

// Destroys the VM, which waits for the Java program's non-daemon threads.
void destroyJavaVm(LauncherContext& context);

}  // namespace launcher
