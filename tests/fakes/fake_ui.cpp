#include "fakes/fake_ui.h"

#include "core/message_box.h"
#include "ui/exception_dialog.h"
#include "ui/missing_runtime_dialog.h"

namespace launcher {

namespace fake {

Ui& ui() {
  static Ui state;
  return state;
}

void resetUi() { ui() = Ui{}; }

}  // namespace fake

int MissingRuntimeDialog::showModal() {
  fake::Ui& ui = fake::ui();
  ++ui.dialogsShown;
  ui.shownMessage = messageText();
  ui.shownFindings = findings();
  ui.shownJvmType = jvmType();
  bool okEnabled = false;
  for (const std::string& folder : ui.picks) {
    okEnabled = pickFolder(folder);
  }
  return ui.pressOk && okEnabled ? 1 : 2;
}

UncaughtExceptionChoice askAboutUncaughtException(const std::string& /*stackTrace*/,
                                                  bool /*traceOnConsole*/, bool /*serviceMode*/) {
  return UncaughtExceptionChoice::Ignore;
}

namespace ui {

// Only the windowed launcher shows boxes, and the unit tests run the core
// as the console launcher.
bool showsMessages() { return false; }
bool showMessage(const std::string& /*text*/, MessageKind /*kind*/) { return false; }

}  // namespace ui

}  // namespace launcher
