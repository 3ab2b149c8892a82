/*
 * Hands the platform's command-line arguments to the context, replacing any already there.
 */
#include "core/command_line.h"

#include "core/launcher_context.h"
#include "platform/process.h"

namespace launcher {

void fillArguments(LauncherContext& context) {
  context.arguments = platform::commandLineArguments();
}

}  // namespace launcher
