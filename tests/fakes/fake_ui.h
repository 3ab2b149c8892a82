// A scripted stand-in for the launcher's dialogs in unit tests of the core:
// the missing-runtime dialog picks the scripted folders through the real
// folder check and ends as scripted; the failure check's question, which
// only the Java thread asks, answers Ignore.
//
//   fake::resetUi();
//   fake::ui().picks = {"D:\\jre"};
//   fake::ui().pressOk = true;   // OK, if the last pick enabled it
#pragma once

#include <string>
#include <vector>

#include "core/jvm_type.h"

namespace launcher::fake {

struct Ui {
  // The missing-runtime dialog: folders picked in turn, then OK when it is
  // enabled (the last pick held a fitting VM library), else Cancel.
  std::vector<std::string> picks;
  bool pressOk = false;
  // What the dialog was shown with.
  int dialogsShown = 0;
  std::string shownMessage;
  std::string shownFindings;
  JvmType shownJvmType = JvmType::Default;
};

Ui& ui();
void resetUi();

}  // namespace launcher::fake
