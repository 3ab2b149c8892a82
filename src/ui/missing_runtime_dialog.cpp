#include "ui/missing_runtime_dialog.h"

#include "core/launcher_context.h"
#include "core/messages.h"

namespace launcher {

// Placeholder until the dialog lands: the requirement text is not composed
// yet, and the dialog answers as if the user cancelled.
std::string composeMissingRuntimeMessage(const LauncherContext& context) {
  return loadMessage(context.jvmType == JvmType::Server ? MessageId::NoServerRuntime
                                                        : MessageId::NoRuntime);
}

int MissingRuntimeDialog::showModal() { return 2; }

}  // namespace launcher
