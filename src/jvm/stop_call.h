// Asking the Java program to end: the main class's static stop(), called
// from a launcher thread while main runs on the Java thread.
#pragma once

#include <string>

namespace launcher {

class JavaVmAccess;

// Waits until main runs, then calls the main class's stop() and waits for
// it to return; a missing stop() or one that throws is described by the VM.
// Returns without any call when the run ends without a VM.
void callStopMethod(JavaVmAccess& javaVmAccess, const std::string& mainClass);

}  // namespace launcher
