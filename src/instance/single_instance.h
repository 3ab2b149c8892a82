// Single-instance mode: one launcher process per executable path runs the
// Java program; every later start of the same executable hands its
// arguments to that first instance, whose main class gets them through its
// static secondaryMain, and ends with the number it answers.
//
//   setUpSingleInstance(instance, settings, arguments, vm.javaVmAccess,
//                       program.mainClass);                // in initialize
//   if (instance.singleInstance && !instance.isFirstInstance)
//     return waitForFirstInstance(instance);               // in run
//   tearDownSingleInstance(instance);                      // after the VM is gone
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "instance/instance_link.h"
#include "platform/shared_memory.h"
#include "platform/thread.h"

namespace launcher {

class JavaVmAccess;
struct SingleInstanceBlock;

struct SingleInstanceState {
  // Single-instance mode is on for this start: asked for and set up.
  bool singleInstance = false;
  bool isFirstInstance = false;
  // The named block, mapped into mappingHandle, which owns it.
  SingleInstanceBlock* sharedBlock = nullptr;
  platform::SharedMemory mappingHandle;
  platform::Thread listenerThread;
  // How this start reaches the others.
  InstanceLink instanceLink;
  // Where the first instance's request workers reach the program: its VM
  // and its main class, which the Java thread may name only later. Both
  // outlive the listener.
  JavaVmAccess* javaVmAccess = nullptr;
  const std::string* mainClass = nullptr;
};

// Sets up single-instance mode when the configuration asks for it; false is
// fatal. In a second instance the arguments have been handed over when this
// returns. A mode that cannot be set up is left off, and the launcher runs
// as an ordinary one.
// A first instance calls secondaryMain of `mainClass` through
// `javaVmAccess` for every later start.
bool setUpSingleInstance(SingleInstanceState& instance, const Settings& settings,
                         const std::vector<std::string>& arguments, JavaVmAccess& javaVmAccess,
                         const std::string& mainClass);

// In a second instance: waits for the first instance's answer and gives the
// exit code: the answer, or the first instance's own exit code when it ended
// without answering, or -1 when that cannot be known.
int waitForFirstInstance(SingleInstanceState& instance);

// Stops the listener and its request workers, then releases the block.
void tearDownSingleInstance(SingleInstanceState& instance);

// The name that the objects of one executable's instances share: its full
// path with every backslash byte turned into an underscore, and written so
// that distinct paths give distinct names.
std::string instanceName(const std::string& modulePath);

}  // namespace launcher
