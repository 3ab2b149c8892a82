#include "options/program_command.h"

#include <string>
#include <vector>

#include "core/trace.h"
#include "options/vm_options.h"
#include "options/vm_parameters.h"
#include "platform/text.h"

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

bool addProperty(std::vector<std::string>& options, const std::string& name,
                 const std::string& value) {
  if (setsProperty(options, name)) {
    return false;
  }
  options.push_back("-D" + name + "=" + value);
  return true;
}

}  // namespace

void prependFixedArguments(const Settings& settings, ProgramStart& program) {
  std::vector<std::string> fixed = splitParameterText(settings.arguments);
  for (std::string& argument : fixed) {
    argument = removeQuotes(argument);
    expandEnvironment(argument);
  }
  if (!fixed.empty()) {
    trace(settings.traceDecisions, [&] {
      std::string line = "fixed arguments before the command line's:";
      for (const std::string& argument : fixed) {
        line += " [" + argument + "]";
      }
      return line;
    });
  }
  program.arguments.insert(program.arguments.begin(), fixed.begin(), fixed.end());
}

// The java command writes the class with dots, or the jar as it was given,
// or the module as java -m was given it (module/class, or the module alone
// when its descriptor names the class), and the arguments each after a
// blank.
void addProgramCommand(ProgramStart& program) {
  std::string command = program.mainClass;
  platform::replaceSingleBytes(command, '/', '.');
  if (!program.mainModule.empty()) {
    command = command.empty() ? program.mainModule : program.mainModule + "/" + command;
  } else if (command.empty()) {
    command = program.mainJar;
  }
  for (const std::string& argument : program.arguments) {
    command += ' ';
    command += argument;
  }
  addProperty(program.vmOptions, "sun.java.command", command);
}

bool addLauncherKind(std::vector<std::string>& vmOptions) {
  return addProperty(vmOptions, "sun.java.launcher", "SUN_STANDARD");
}

}  // namespace launcher
