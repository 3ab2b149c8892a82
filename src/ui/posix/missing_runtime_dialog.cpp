// The missing-runtime dialog on a Linux terminal: the message and the
// download address, then a prompt for a runtime folder that accepts only a
// folder holding a fitting VM library. Started from a desktop, the same in
// the desktop's own dialogs.
#include "ui/missing_runtime_dialog.h"

#include <unistd.h>

#include <cstdlib>

#include "core/message_box.h"
#include "core/messages.h"
#include "ui/download_address.h"
#include "ui/posix/desktop_dialog.h"
#include "ui/posix/terminal.h"

namespace launcher {

namespace {

// The folder the user means, as an absolute path: the remembered "JRE Path"
// must not depend on where the launcher is started next time. A leading "~"
// stands for the home folder, as in the shell the user is used to.
std::string absoluteFolder(const std::string& typed) {
  if (typed.empty() || typed[0] == '/') {
    return typed;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0' && (typed == "~" || typed.compare(0, 2, "~/") == 0)) {
    return home + typed.substr(1);
  }
  char* current = getcwd(nullptr, 0);
  if (current == nullptr) {
    return typed;
  }
  std::string folder = current;
  std::free(current);
  return folder + (folder.back() == '/' ? "" : "/") + typed;
}

// The message in a window that offers a folder chooser; a folder that does
// not fit is named above the message, and the user chooses again or
// cancels. xmessage has no chooser and only shows the text.
int chooseOnDesktop(MissingRuntimeDialog& dialog, const std::string& address) {
  // What the search passed over follows the address, as on the terminal.
  const std::string& findings = dialog.findings();
  if (!desktop::canChooseFolder()) {
    (void)desktop::showError(dialog.messageText() + "\n" + address +
                             (findings.empty() ? "" : "\n" + findings));
    return 2;
  }
  std::string text = dialog.messageText();
  for (;;) {
    if (desktop::offerWithLink(text, address, findings,
                               loadMessage(MessageId::ChooseRuntimeFolderButton),
                               loadMessage(MessageId::CancelButton)) != desktop::Answer::Yes) {
      return 2;
    }
    std::string folder;
    if (!desktop::chooseFolder(loadMessage(MessageId::ChooseRuntimeFolderTitle), folder)) {
      return 2;
    }
    folder = absoluteFolder(folder);
    if (dialog.pickFolder(folder)) {
      return 1;
    }
    text = formatText(loadMessage(MessageId::RuntimeFolderUnfit), folder.c_str()) + "\n\n" +
           dialog.messageText();
  }
}

}  // namespace

int MissingRuntimeDialog::showModal() {
  // The message comes first in every case, so that a start from a script or
  // a desktop file never fails without a word.
  // What the search passed over comes after the address, which belongs to
  // the message's last words.
  const std::string address = LAUNCHER_DOWNLOAD_ADDRESS;
  const std::string findingLines = findings().empty() ? "" : findings() + "\n";
  terminal::write(messageText() + "\n" +
                  (terminal::showsEscapes() ? terminal::hyperlink(address) : address) + "\n" +
                  findingLines);
  if (!terminal::canAsk()) {
    // Started from a desktop, the user sees the text only in a window; a
    // start by systemd shows none, as for every other launcher text.
    return ui::showsMessages() ? chooseOnDesktop(*this, address) : 2;
  }
  for (;;) {
    terminal::write(loadMessage(MessageId::RuntimeFolderPrompt));
    std::string line;
    if (!terminal::readLine(line)) {
      terminal::write("\n");
      return 2;
    }
    const std::string trimmed = terminal::trimmed(line);
    if (trimmed.empty()) {
      return 2;
    }
    // A folder whose name begins or ends in a blank is taken as typed;
    // blanks around any other answer are the user's slip and dropped.
    if (trimmed != line && pickFolder(absoluteFolder(line))) {
      return 1;
    }
    const std::string folder = absoluteFolder(trimmed);
    if (pickFolder(folder)) {
      return 1;
    }
    terminal::write(formatText(loadMessage(MessageId::RuntimeFolderUnfit), folder.c_str()) + "\n");
  }
}

}  // namespace launcher
