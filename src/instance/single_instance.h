// Single-instance mode: one launcher process per executable path runs the
// Java program; every later start of the same executable hands its
// arguments to that first instance, whose main class gets them through its
// static secondaryMain, and ends with the number it answers.
//
//   if (!setUpSingleInstance(context)) return -1;       // in initialize
//   if (context.singleInstance && !context.isFirstInstance)
//     return waitForFirstInstance(context);               // in run
//   tearDownSingleInstance(context);                      // after the VM is gone
#pragma once

#include <string>

namespace launcher {

struct LauncherContext;

// Sets up single-instance mode when the configuration asks for it; false is
// fatal. In a second instance the arguments have been handed over when this
// returns. A mode that cannot be set up is left off, and the launcher runs
// as an ordinary one.
bool setUpSingleInstance(LauncherContext& context);

// In a second instance: waits for the first instance's answer and gives the
// exit code: the answer, or the first instance's own exit code when it ended
// without answering, or -1 when that cannot be known.
int waitForFirstInstance(LauncherContext& context);

// Stops the listener and its request workers, then releases the block.
void tearDownSingleInstance(LauncherContext& context);

// The name that the objects of one executable's instances share: its full
// path with every backslash byte turned into an underscore, and written so
// that distinct paths give distinct names.
std::string instanceName(const std::string& modulePath);

}  // namespace launcher
