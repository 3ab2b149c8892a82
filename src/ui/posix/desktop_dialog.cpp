#include "ui/posix/desktop_dialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "core/message_box.h"
#include "ui/posix/terminal.h"
#include "ui/splash_screen.h"

extern char** environ;

namespace launcher::desktop {

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The path of `tool` in an absolute folder of PATH; empty when none holds it.
std::string findTool(const char* tool) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return {};
  }
  const std::string folders = path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) {
      end = folders.size();
    }
    // An empty or relative entry names a folder below the current one, which
    // a launcher started from a desktop file does not choose and a program's
    // folder may fill with anything: only absolute entries are searched.
    if (end > start && folders[start] == '/') {
      std::string candidate = folders.substr(start, end - start) + "/" + tool;
      if (access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return {};
}

// The spawn settings of one start, released on every way out.
class SpawnSettings {
public:
  SpawnSettings()
      : actionsReady_(posix_spawn_file_actions_init(&actions_) == 0),
        attributesReady_(posix_spawnattr_init(&attributes_) == 0) {}
  ~SpawnSettings() {
    if (actionsReady_) {
      posix_spawn_file_actions_destroy(&actions_);
    }
    if (attributesReady_) {
      posix_spawnattr_destroy(&attributes_);
    }
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  SpawnSettings(SpawnSettings&&) = delete;
  SpawnSettings& operator=(SpawnSettings&&) = delete;

  bool ready() const { return actionsReady_ && attributesReady_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attributes() { return &attributes_; }

private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool actionsReady_;
  bool attributesReady_;
};

// Runs the tool with `arguments` and waits for it; its exit code, or -1
// when it could not be run or did not end normally. It reads nothing and
// writes nowhere the Java program's output goes, and gets the signals the
// launcher's threads block back. With `output`, what the tool writes to its
// standard output (a chosen folder) is kept there.
int run(const std::string& tool, const std::vector<std::string>& arguments,
        std::string* output = nullptr) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  SpawnSettings settings;
  if (!settings.ready()) {
    return -1;
  }
  // The splash stays above every other window, the tool's too.
  closeSplashScreen();
  // Both ends close on exec, so that the tool holds only its dup of the
  // write end and the read below ends when the tool does.
  int pipeEnds[2] = {-1, -1};
  if (output != nullptr && pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return -1;
  }
  const auto closePipe = [&pipeEnds] {
    for (int& end : pipeEnds) {
      if (end >= 0) {
        (void)close(end);
        end = -1;
      }
    }
  };
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    const bool captured = descriptor == STDOUT_FILENO && output != nullptr;
    const int added =
        captured
            ? posix_spawn_file_actions_adddup2(settings.actions(), pipeEnds[1], descriptor)
            : posix_spawn_file_actions_addopen(settings.actions(), descriptor, "/dev/null",
                                               descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    if (added != 0) {
      closePipe();
      return -1;
    }
  }
  sigset_t none;
  sigemptyset(&none);
  if (posix_spawnattr_setsigmask(settings.attributes(), &none) != 0 ||
      posix_spawnattr_setflags(settings.attributes(), POSIX_SPAWN_SETSIGMASK) != 0) {
    closePipe();
    return -1;
  }
  pid_t child = 0;
  if (posix_spawn(&child, tool.c_str(), settings.actions(), settings.attributes(), argv.data(),
                  environ) != 0) {
    closePipe();
    return -1;
  }
  if (output != nullptr) {
    (void)close(pipeEnds[1]);
    pipeEnds[1] = -1;
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got > 0) {
        output->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
    closePipe();
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The name the user started: "myapp" for /opt/myapp/myapp.
std::string title() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) {
    return {};
  }
  path.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `text` with its lines broken at blanks so that none is longer than
// `width` characters where a blank allows: xmessage shows each line as it
// is, however wide the screen.
std::string wrapped(const std::string& text, std::size_t width) {
  std::string result;
  std::size_t column = 0;
  std::size_t lastBlank = std::string::npos;
  for (const char byte : text) {
    result += byte;
    if (byte == '\n') {
      column = 0;
      lastBlank = std::string::npos;
      continue;
    }
    if (byte == ' ') {
      lastBlank = result.size() - 1;
    }
    // UTF-8 continuation bytes belong to the character before them.
    if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U) {
      ++column;
    }
    if (column > width && lastBlank != std::string::npos) {
      result[lastBlank] = '\n';
      column = 0;
      for (std::size_t i = lastBlank + 1; i < result.size(); ++i) {
        if ((static_cast<unsigned char>(result[i]) & 0xC0U) != 0x80U) {
          ++column;
        }
      }
      lastBlank = std::string::npos;
    }
  }
  return result;
}

// xmessage draws UTF-8 texts in a UTF-8 locale only with font sets.
const char* const kXmessageInternational = "*international: true";
constexpr std::size_t kXmessageWidth = 72;

enum class Tool { Zenity, Kdialog, Xmessage };

struct Found {
  Tool tool;
  std::string path;
};

// The desktop's own tool first; xmessage draws a plain X window.
bool findDialogTool(Found& found) {
  const std::pair<Tool, const char*> tools[] = {
      {Tool::Zenity, "zenity"}, {Tool::Kdialog, "kdialog"}, {Tool::Xmessage, "xmessage"}};
  for (const auto& [tool, name] : tools) {
    std::string path = findTool(name);
    if (!path.empty()) {
      found = {tool, std::move(path)};
      return true;
    }
  }
  return false;
}

// The texts and the buttons of a dialog are the catalogue's, and it ends
// some texts in a line break of the console's, which a window need not show.
std::string withoutTrailingBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

bool show(const std::string& text, bool error) {
  Found found{};
  if (!findDialogTool(found)) {
    return false;
  }
  const std::string name = title();
  const std::string shown = withoutTrailingBreaks(text);
  switch (found.tool) {
    case Tool::Zenity:
      return run(found.path, {error ? "--error" : "--info", "--no-markup", "--title=" + name,
                              "--text=" + shown}) == 0;
    case Tool::Kdialog:
      return run(found.path, {"--title", name, error ? "--error" : "--msgbox", shown}) == 0;
    case Tool::Xmessage:
      return run(found.path, {"-title", name, "-center", "-xrm", kXmessageInternational, "-buttons",
                              "OK:0", "-default", "OK", wrapped(shown, kXmessageWidth)}) == 0;
  }
  return false;
}

// `text` as Pango markup that shows it as it is: zenity reads its --text as
// markup unless told otherwise, and a text of that kind is the only way to
// give it a link.
std::string markupEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char byte : text) {
    switch (byte) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += byte;
    }
  }
  return escaped;
}

}  // namespace

bool isDesktopWithoutTerminal() {
  return (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) && !terminal::showsEscapes();
}

bool showError(const std::string& text) { return show(text, true); }

bool showNote(const std::string& text) { return show(text, false); }

Answer ask(const std::string& text, const std::string& yes, const std::string& no) {
  Found found{};
  if (!findDialogTool(found)) {
    return Answer::NotAsked;
  }
  const std::string name = title();
  int code = -1;
  switch (found.tool) {
    case Tool::Zenity:
      // 0 for the OK button; 1 for Cancel and for a closed window, 5 for a
      // time-out, -1 when the dialog failed.
      code = run(found.path, {"--question", "--no-markup", "--default-cancel", "--title=" + name,
                              "--text=" + text, "--ok-label=" + yes, "--cancel-label=" + no});
      return code == 0 ? Answer::Yes : code == 1 ? Answer::No : Answer::NotAsked;
    case Tool::Kdialog:
      code = run(found.path,
                 {"--title", name, "--yes-label", yes, "--no-label", no, "--warningyesno", text});
      return code == 0 ? Answer::Yes : code == 1 ? Answer::No : Answer::NotAsked;
    case Tool::Xmessage:
      // The buttons' own exit codes; 1 is what a failed start gives.
      code = run(found.path,
                 {"-title", name, "-center", "-xrm", kXmessageInternational, "-buttons",
                  no + ":10," + yes + ":11", "-default", no, wrapped(text, kXmessageWidth)});
      return code == 11 ? Answer::Yes : code == 10 ? Answer::No : Answer::NotAsked;
  }
  return Answer::NotAsked;
}

bool canChooseFolder() {
  Found found{};
  return findDialogTool(found) && found.tool != Tool::Xmessage;
}

Answer offerWithLink(const std::string& text, const std::string& address, const std::string& after,
                     const std::string& choose, const std::string& cancel) {
  Found found{};
  if (!findDialogTool(found)) {
    return Answer::NotAsked;
  }
  const std::string name = title();
  const std::string shown = withoutTrailingBreaks(text);
  const std::string tail = after.empty() ? std::string() : "\n" + after;
  int code = -1;
  switch (found.tool) {
    case Tool::Zenity:
      // Without --no-markup the text is Pango markup, which makes the
      // address a link that opens in the browser.
      code = run(found.path,
                 {"--question", "--title=" + name,
                  "--text=" + markupEscaped(shown) + "\n<a href=\"" + markupEscaped(address) +
                      "\">" + markupEscaped(address) + "</a>" + markupEscaped(tail),
                  "--ok-label=" + choose, "--cancel-label=" + cancel});
      break;
    case Tool::Kdialog:
      code = run(found.path, {"--title", name, "--yes-label", choose, "--no-label", cancel,
                              "--warningyesno", shown + "\n" + address + tail});
      break;
    case Tool::Xmessage:
      return show(shown + "\n" + address + tail, true) ? Answer::No : Answer::NotAsked;
  }
  return code == 0 ? Answer::Yes : code == 1 ? Answer::No : Answer::NotAsked;
}

bool chooseFolder(const std::string& chooserTitle, std::string& folder) {
  Found found{};
  if (!findDialogTool(found)) {
    return false;
  }
  std::string output;
  int code = -1;
  switch (found.tool) {
    case Tool::Zenity:
      code =
          run(found.path, {"--file-selection", "--directory", "--title=" + chooserTitle}, &output);
      break;
    case Tool::Kdialog:
      code = run(found.path, {"--title", chooserTitle, "--getexistingdirectory"}, &output);
      break;
    case Tool::Xmessage:
      return false;
  }
  // Both tools end the path with one line break; a folder whose own name
  // ends in one keeps it.
  if (code != 0 || output.empty() || output.back() != '\n') {
    return false;
  }
  output.pop_back();
  if (output.empty()) {
    return false;
  }
  folder = output;
  return true;
}

}  // namespace launcher::desktop

namespace launcher::ui {

// A service's standard error goes to the journal, where its administrator
// looks, and a window on a desktop whose session imported the display would
// hold the service until someone closed it. systemd names each start of a
// unit in INVOCATION_ID.
bool showsMessages() {
  const char* invocation = std::getenv("INVOCATION_ID");
  return desktop::isDesktopWithoutTerminal() && (invocation == nullptr || invocation[0] == '\0');
}

bool showMessage(const std::string& text, MessageKind kind) {
  return kind == MessageKind::Error ? desktop::showError(text) : desktop::showNote(text);
}

}  // namespace launcher::ui
