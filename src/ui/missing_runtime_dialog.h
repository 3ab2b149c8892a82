// The dialog that tells the user no fitting runtime was found and lets them
// pick a runtime folder: a window on Windows, a prompt on a Linux terminal.
//
//   MissingRuntimeDialog dialog(composeMissingRuntimeMessage(wanted), wanted.jvmType);
//   if (dialog.showModal() == 1) { use(dialog.chosenJvmLibrary(), dialog.chosenFolder()); }
#pragma once

#include <string>

#include "core/jvm_type.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// What the configured version window asks for, each bound as its text gave
// it: "latest version", "minimum version 1.5", "maximum version 11",
// "version between 1.5.0.10 and 1.6", ...
std::string requirementText(const JavaVersion& minimum, const JavaVersion& maximum);

// MessageId::NoServerRuntime (server VM) or MessageId::NoRuntime, filled
// with the version requirement made from the configured window.
std::string composeMissingRuntimeMessage(const RuntimeWanted& wanted);

// What the search passed over, for the lines after the message: the
// configured "JRE Path" it could not use and why, and the installed
// runtimes the version window left out. One line each, joined by "\n";
// empty when the search passed nothing over.
std::string composeMissingRuntimeFindings(const RuntimeWanted& wanted, const ChosenRuntime& chosen);

class MissingRuntimeDialog {
public:
  MissingRuntimeDialog(std::string messageText, JvmType jvmType, std::string findings = {})
      : messageText_(std::move(messageText)), jvmType_(jvmType), findings_(std::move(findings)) {}

  // Shows the dialog, owned by the thread's active window if there is one.
  // 1 for OK, after which `chosenFolder` and `chosenJvmLibrary` are set; 2
  // for Cancel. A dialog that cannot be shown, or that nobody can answer,
  // counts as Cancel.
  int showModal();

  // Takes `folder` as the runtime home the user picked: the folder (with a
  // separator appended when it lacks one) and the VM library in it that fits
  // the JVM type. True when there is such a library.
  bool pickFolder(const std::string& folder);

  const std::string& messageText() const { return messageText_; }
  // The lines shown after the message and the download address.
  const std::string& findings() const { return findings_; }
  JvmType jvmType() const { return jvmType_; }
  const std::string& chosenFolder() const { return chosenFolder_; }
  const std::string& chosenJvmLibrary() const { return chosenJvmLibrary_; }

private:
  std::string messageText_;
  JvmType jvmType_;
  std::string findings_;
  std::string chosenFolder_;
  std::string chosenJvmLibrary_;
};

}  // namespace launcher
