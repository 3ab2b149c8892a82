// The splash screen the java command shows while the VM starts: the image
// of a -splash: option, or the one the main jar's manifest names, shown
// through the runtime's own splash-screen library in the launcher's
// process, so that the program's java.awt.SplashScreen finds it and its
// first window closes it.
#pragma once

#include "core/settings.h"
#include "options/program_start.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// Shows the splash screen this start asks for, once the VM library is
// loaded and before the VM is created. Nothing here stops a start: an
// image that cannot be read, a runtime without the library or a start
// without a desktop only leave a line in the decision trace.
void showSplashScreen(const Settings& settings, const ChosenRuntime& runtime,
                      const ProgramStart& program);

// Closes the splash screen this process shows, before a window of the
// launcher's own appears: the splash stays on top of every other window, and
// a question under it could not be answered. Does nothing when no splash is
// shown, or when the program has closed it already.
void closeSplashScreen();

}  // namespace launcher
