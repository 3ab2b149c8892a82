#include "instance/service.h"
#include "instance/service_state.h"
#include "platform/console.h"
#include "platform/process.h"
#include "start/launcher_context.h"

int main() {
  using namespace launcher;
  // Before anything is written: the windowed launcher finds out where to.
  platform::connectStandardStreams();
  LauncherContext context;
  ServiceState state;
  serviceState = &state;
  // Messages follow the system's language from here on; texts loaded on the
  // launcher's other threads follow those threads' own language.
  platform::useSystemLocale();

  int result = -1;
  if (context.initialize()) {
    if (context.settings.serviceMode) {
      if (prepareService(state, serviceProgramOf(context))) {
        result = runServiceDispatcher(state);
      }
    } else {
      result = context.run();
    }
  }
  state.serviceName.clear();
  return result;
}
