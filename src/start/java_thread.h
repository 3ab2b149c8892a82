// The Java thread: it creates the VM, calls the main class's main with the
// launcher's arguments and detaches. Running the VM on a thread of its own
// lets the launcher choose that thread's stack size, which -Xss asks for.
#pragma once

namespace launcher {

struct LauncherContext;

// Starts the Java thread and waits for it; its exit code, 0 when main ran
// and the thread left the VM cleanly, else 1.
int runJavaThread(LauncherContext& context);

// The Java thread's procedure.
int javaThreadMain(void* argument);

// The same on a thread of the launcher's own, which tells the VM so: it
// adds the launcher kind, the last of the VM's options (vm_options.h).
int ownJavaThreadMain(void* argument);

}  // namespace launcher
