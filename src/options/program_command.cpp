#include "options/program_command.h"

#include <string>
#include <vector>

#include "core/trace.h"
#include "options/vm_options.h"
#include "options/vm_parameters.h"
#include "platform/text.h"
#include "start/launcher_context.h"

namespace launcher {

namespace {

// True when an option sets the system property `name`, with or without a
// value.
bool setsProperty(const std::vector<std::string>& options, const std::string& name) {
  const std::string option = "-D" + name;
  for (const std::string& candidate : options) {
    if (candidate == option || candidate.compare(0, option.size() + 1, option + "=") == 0) {
      return true;
    }
  }
  return false;
}

bool addProperty(LauncherContext& context, const std::string& name, const std::string& value) {
  if (setsProperty(context.vmOptions, name)) {
    return false;
  }
  context.vmOptions.push_back("-D" + name + "=" + value);
  return true;
}

}  // namespace

void prependFixedArguments(LauncherContext& context) {
  std::vector<std::string> fixed = splitParameterText(context.settings.arguments);
  for (std::string& argument : fixed) {
    argument = removeQuotes(argument);
    expandEnvironment(argument);
  }
  if (!fixed.empty()) {
    trace(context.traceDecisions, [&] {
      std::string line = "fixed arguments before the command line's:";
      for (const std::string& argument : fixed) {
        line += " [" + argument + "]";
      }
      return line;
    });
  }
  context.arguments.insert(context.arguments.begin(), fixed.begin(), fixed.end());
}

// The java command writes the class with dots, or the jar as it was given,
// or the module as java -m was given it (module/class, or the module alone
// when its descriptor names the class), and the arguments each after a
// blank.
void addProgramCommand(LauncherContext& context) {
  std::string command = context.mainClass;
  platform::replaceSingleBytes(command, '/', '.');
  if (!context.mainModule.empty()) {
    command = command.empty() ? context.mainModule : context.mainModule + "/" + command;
  } else if (command.empty()) {
    command = context.mainJar;
  }
  for (const std::string& argument : context.arguments) {
    command += ' ';
    command += argument;
  }
  addProperty(context, "sun.java.command", command);
}

bool addLauncherKind(LauncherContext& context) {
  return addProperty(context, "sun.java.launcher", "SUN_STANDARD");
}

}  // namespace launcher
