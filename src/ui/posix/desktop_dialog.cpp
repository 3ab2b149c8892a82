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
// launcher's threads block back.
int run(const std::string& tool, const std::vector<std::string>& arguments) {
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
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (posix_spawn_file_actions_addopen(settings.actions(), descriptor, "/dev/null",
                                         descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY,
                                         0) != 0) {
      return -1;
    }
  }
  sigset_t none;
  sigemptyset(&none);
  if (posix_spawnattr_setsigmask(settings.attributes(), &none) != 0 ||
      posix_spawnattr_setflags(settings.attributes(), POSIX_SPAWN_SETSIGMASK) != 0) {
    return -1;
  }
  pid_t child = 0;
  if (posix_spawn(&child, tool.c_str(), settings.actions(), settings.attributes(), argv.data(),
                  environ) != 0) {
    return -1;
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

}  // namespace

bool isDesktopWithoutTerminal() {
  return (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) && !terminal::showsEscapes();
}

bool showError(const std::string& text) {
  Found found{};
  if (!findDialogTool(found)) {
    return false;
  }
  const std::string name = title();
  switch (found.tool) {
    case Tool::Zenity:
      return run(found.path, {"--error", "--no-markup", "--title=" + name, "--text=" + text}) == 0;
    case Tool::Kdialog:
      return run(found.path, {"--title", name, "--error", text}) == 0;
    case Tool::Xmessage:
      return run(found.path, {"-title", name, "-center", "-xrm", kXmessageInternational, "-buttons",
                              "OK:0", "-default", "OK", wrapped(text, kXmessageWidth)}) == 0;
  }
  return false;
}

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

}  // namespace launcher::desktop

namespace launcher::ui {

// Only the windowed launcher shows its errors this way, and Linux has none;
// a desktop's tool is what would show one.
bool showMessage(const std::string& text, MessageKind /*kind*/) { return desktop::showError(text); }

}  // namespace launcher::ui
