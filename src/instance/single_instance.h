// Single-instance mode: a second start hands its arguments to the first.
#pragma once

namespace launcher {

struct LauncherContext;

// Sets up single-instance mode when configured; false is fatal. In a second
// instance the arguments have been handed over when this returns.
bool setUpSingleInstance(LauncherContext& context);

// In a second instance: waits for the first instance's answer.
int waitForFirstInstance(LauncherContext& context);

// Stops the listener thread and releases the shared block.
void tearDownSingleInstance(LauncherContext& context);

}  // namespace launcher
