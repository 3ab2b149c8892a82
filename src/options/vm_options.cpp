#include "options/vm_options.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "archive/class_data_archive.h"
#include "core/keys.h"
#include "core/messages.h"
#include "core/trace.h"
#include "options/class_path.h"
#include "options/java_command.h"
#include "options/option_forms.h"
#include "options/option_sources.h"
#include "options/program_command.h"
#include "options/vm_parameters.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "runtime/runtime_choice.h"

namespace launcher {

namespace {

ArchiveStart archiveStartOf(const Settings& settings, const ChosenRuntime& runtime,
                            const ProgramStart& program) {
  return {settings.classDataArchive, settings.executablePath, runtime.jvmLibraryPath,
          runtime.registeredVersion, settings.productName,    settings.productCode,
          program.mainClass,         settings.traceDecisions};
}

void appendListEntry(std::string& list, const std::string& entry) {
  if (!list.empty() && list.back() != platform::kPathListSeparator) {
    list += platform::kPathListSeparator;
  }
  list += entry;
}

// The value of an inherited search path, as one more entry of a list. An
// unset or empty variable adds nothing: an empty entry would stand for the
// current folder, and an unset one would stay a literal %NAME%.
void appendInheritedEntries(std::string& list, const char* variable) {
  const std::string value = platform::environmentValue(variable);
  if (!value.empty()) {
    appendListEntry(list, value);
  }
}

// The configured value with its references expanded on its own, so that
// the paths the launcher adds to it are taken as they are.
std::string expandedSetting(const std::string& setting) {
  std::string value = setting;
  expandEnvironment(value);
  return value;
}

// The configured Library Path, the executable's folder, the current folder,
// the inherited native library search path and the runtime's lib folder, as
// separate entries: a separator is put at every join that lacks one.
std::string composeLibraryPath(const Settings& settings, const ChosenRuntime& runtime,
                               const ProgramStart& program) {
  std::string value = expandedSetting(program.libraryPath);
  if (!settings.executablePath.empty()) {
    appendListEntry(value, platform::upToLastSeparator(settings.executablePath));
  }
  appendListEntry(value, ".");
  appendInheritedEntries(value, platform::kLibrarySearchVariable);
  appendListEntry(value, runtimeHomeOf(runtime.jvmLibraryPath) + platform::kDirSeparator + "lib");
  return value;
}

// Sets a variable, or says why a value too long for the system's
// environment (Windows takes 32K characters) could not be set.
void setVariable(const char* name, const std::string& value) {
  if (!platform::setEnvironmentVariable(name, value)) {
    printError(formatText(loadMessage(MessageId::EnvironmentTooLong), name,
                          static_cast<int>(value.size())));
  }
}

// An Output or Error File, expanded. A name that is not valid text would
// reach the Java side with replacement characters and create a file of
// another name, and a name of the configuration file itself would empty
// it: either is refused with a message and leaves the stream alone.
std::string outputFileSetting(const Settings& settings, const ConfigKey& key,
                              const std::string& setting) {
  std::string name = setting;
  if (name.empty()) {
    return name;
  }
  expandEnvironment(name);
  if (!platform::isValidText(name)) {
    printError(formatText(loadMessage(MessageId::FileNameNotText), key.name));
    return {};
  }
  if (platform::sameFile(name, settings.configPath)) {
    printError(formatText(loadMessage(MessageId::FileIsConfiguration), key.name));
    return {};
  }
  return name;
}

}  // namespace

void expandEnvironment(std::string& text) { platform::expandEnvironment(text); }

void publishLauncherHome(const std::string& executablePath) {
  std::string folder;
  if (platform::parentFolder(executablePath, folder)) {
    setVariable("QV_LAUNCHER_HOME", folder);
  }
}

void prepareEnvironment(const Settings& settings, const ChosenRuntime& runtime,
                        ProgramStart& program) {
  setVariable("QV_JVM_PATH", runtime.jvmLibraryPath);
  setVariable("QV_JVM_HOME", runtimeHomeOf(runtime.jvmLibraryPath));

  // The library path is composed before the program search path changes, so
  // it holds what the launcher inherited.
  if (!program.libraryPath.empty()) {
    program.libraryPath = composeLibraryPath(settings, runtime, program);
    if (!platform::vmReadsLibrarySearchVariable()) {
      program.vmOptions.push_back("-Djava.library.path=" + program.libraryPath);
    }
  }

  std::string searchPath = expandedSetting(settings.systemPath);
  appendInheritedEntries(searchPath, platform::kProgramSearchVariable);
  appendListEntry(searchPath,
                  runtimeHomeOf(runtime.jvmLibraryPath) + platform::kDirSeparator + "bin");
  setVariable(platform::kProgramSearchVariable, searchPath);
}

namespace {

// buildVmOptions, giving the entries of the class path the VM gets to
// `classPathEntries` (none without a class-path option).
bool addClassPathAndParameters(const Settings& settings, const std::function<bool()>& java9,
                               ProgramStart& program,
                               std::optional<std::vector<std::string>>& classPathEntries) {
  const std::string& configuredClassPath = settings.classPath;
  const bool configured = !configuredClassPath.empty() || !program.mainJar.empty();
  std::string classPath;
  std::vector<std::string> options;
  if (configured) {
    classPath = configuredClassPath;
    expandEnvironment(classPath);
    classPath = expandClassPathWildcards(classPath);
    // The main jar goes first. It is kept expanded for the Java thread, which
    // reads its manifest when no main class is configured.
    if (!program.mainJar.empty()) {
      expandEnvironment(program.mainJar);
      // A jar that is not there would end the start in the VM's stack trace
      // of the failed open; the user needs only its name.
      platform::SystemError error;
      if (platform::probeFile(program.mainJar, error, SIZE_MAX) == platform::FileState::Missing) {
        printError(formatText(loadMessage(MessageId::MainJarMissing), program.mainJar.c_str()));
        return false;
      }
      classPath = configuredClassPath.empty()
                      ? program.mainJar
                      : program.mainJar + platform::kPathListSeparator + classPath;
    }
    options.push_back("-Djava.class.path=" + classPath);
  }
  const std::size_t firstParameter = options.size();
  const std::uint32_t stackSizeBefore = program.javaThreadStackSize;
  OptionGatherer gatherer(program.javaThreadStackSize, java9, options);
  if (!gatherer.addEnvironmentOptions()) {
    return false;
  }
  // Expansion comes after the split, so a value with blanks stays one
  // option; a parameter that then names an @file stands for its options.
  for (const std::string& piece : splitParameterText(settings.vmParameters)) {
    std::vector<std::string> processed;
    processVmParameter(piece, program.javaThreadStackSize, processed);
    for (std::string& parameter : processed) {
      expandEnvironment(parameter);
      if (!gatherer.add(parameter)) {
        return false;
      }
    }
  }
  joinSpacedOptions(options, firstParameter);
  takeJavaCommandOptions(options, firstParameter, classPath, java9, program.javaCommand);
  if (!program.javaCommand.classPathWithoutValue.empty()) {
    printError(formatText(loadMessage(MessageId::ClassPathOptionWithoutValue),
                          program.javaCommand.classPathWithoutValue.c_str()));
    return false;
  }
  // Without any class path the start goes on as it always did: without the
  // parameters, unless they give a class path, a module names the main
  // class, or -version asks for nothing but the runtime's version.
  if (!configured && !program.javaCommand.givesClassPath && program.mainModule.empty() &&
      !program.javaCommand.endsAfterVersion) {
    // The note that the variable's options were picked up is out already;
    // the user must not believe they took effect.
    if (gatherer.tookEnvironmentOptions()) {
      printErrorWithReason(
          loadMessage(MessageId::NoClassPath),
          formatText(loadMessage(MessageId::EnvironmentOptionsUnused), "JDK_JAVA_OPTIONS"));
    } else {
      printError(loadMessage(MessageId::NoClassPath));
    }
    program.javaThreadStackSize = stackSizeBefore;
    program.javaCommand = JavaCommandOptions{};
    return true;
  }
  // The module of the main class becomes the root of the boot layer, as
  // java -m makes it.
  const std::string moduleProperty = "-Djdk.module.main=";
  if (!program.mainModule.empty() &&
      std::none_of(options.begin(), options.end(),
                   [&](const std::string& option) { return option.starts_with(moduleProperty); })) {
    options.push_back(moduleProperty + program.mainModule);
  }
  // The class path the VM gets: of several options, the last one counts.
  const std::string prefix = "-Djava.class.path=";
  const std::string* lastClassPath = nullptr;
  for (const std::string& option : options) {
    if (option.starts_with(prefix)) {
      classPathEntries = launcher::classPathEntries(option.substr(prefix.size()));
      lastClassPath = &option;
    }
  }
  if (lastClassPath != nullptr) {
    trace(settings.traceDecisions, [&] {
      return "class path after expansion and wildcards: " + lastClassPath->substr(prefix.size());
    });
  }
  program.vmOptions.insert(program.vmOptions.end(), options.begin(), options.end());
  program.outputFile = outputFileSetting(settings, keys::kOutputFile, settings.outputFile);
  program.errorFile = outputFileSetting(settings, keys::kErrorFile, settings.errorFile);
  return true;
}

}  // namespace

bool buildVmOptions(const Settings& settings, const std::function<bool()>& java9,
                    ProgramStart& program) {
  std::optional<std::vector<std::string>> classPathEntries;
  return addClassPathAndParameters(settings, java9, program, classPathEntries);
}

bool buildVmOptionList(const Settings& settings, const ChosenRuntime& runtime,
                       const std::function<bool()>& java9, ProgramStart& program,
                       ClassDataArchivePlan& archive) {
  std::optional<std::vector<std::string>> classPathEntries;
  if (!addClassPathAndParameters(settings, java9, program, classPathEntries)) {
    return false;
  }
  // The archive's name is made of the options so far: the properties that
  // name the program hold its arguments, which differ from start to start.
  prepareClassDataArchive(archive, archiveStartOf(settings, runtime, program),
                          classPathEntries ? &*classPathEntries : nullptr, program.vmOptions);
  prependFixedArguments(settings, program);
  addProgramCommand(program);
  return true;
}

}  // namespace launcher
