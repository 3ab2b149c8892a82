// The dialog that tells the user no fitting runtime was found and lets them
// pick a runtime folder.
#pragma once

#include <string>

#include "core/jvm_type.h"

namespace launcher {

struct LauncherContext;

// Message 206 (server VM) or 207, filled with the version requirement made
// from the configured window.
std::string composeMissingRuntimeMessage(const LauncherContext& context);

class MissingRuntimeDialog {
public:
  MissingRuntimeDialog(std::string message, JvmType jvmType)
      : message_(std::move(message)), jvmType_(jvmType) {}

  // 1 for OK; after OK `chosenFolder` (ending in a separator) and
  // `chosenJvmLibrary` are set.
  int showModal();

  std::string chosenFolder;
  std::string chosenJvmLibrary;

private:
  std::string message_;
  [[maybe_unused]] JvmType jvmType_;
};

}  // namespace launcher
