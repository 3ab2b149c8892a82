// The process environment and the option list handed to the VM.
//
// The VM's options (ProgramStart::vmOptions) come in this order, and no
// option is taken back once it is in the list:
//   1. what the environment decides: -Djava.library.path, where the VM takes
//      its library folders from an option (prepareEnvironment, before the VM
//      library is loaded);
//   2. the class path: -Djava.class.path, the main jar first;
//   3. the parameters: JDK_JAVA_OPTIONS (Java 9 and later), then "Virtual
//      Machine Parameters", an @file standing for its options, with the java
//      command's own options taken out (a class path option stays as
//      -Djava.class.path in its place), and then -Djdk.module.main when a
//      module holds the main class, unless 3 sets it;
//   4. the class-data archive's options, whose name is made of 1 to 3 (5
//      holds the program's arguments, which differ from start to start);
//   5. the program command: -Dsun.java.command, unless 3 sets it;
//   6. the launcher kind: -Dsun.java.launcher, unless 3 sets it, which the
//      Java thread adds when it is a thread of the launcher's own
//      (java_thread.h): a VM hosted on the thread that started the launcher
//      must not be told so.
// buildVmOptionList makes 2 to 5, after the VM library is loaded.
#pragma once

#include <functional>
#include <string>

#include "archive/archive_plan.h"
#include "core/settings.h"
#include "options/program_start.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// Publishes the executable's folder in QV_LAUNCHER_HOME (without a trailing
// separator), so that configured texts, "JRE Path" among them, can name
// files beside the launcher whatever the current folder is.
void publishLauncherHome(const std::string& executablePath);

// Publishes the chosen runtime in QV_JVM_PATH and QV_JVM_HOME, composes the
// library path in `libraryPath` when a Library Path is configured (and puts
// the library-path option first where the VM takes the list from an option),
// and puts the configured System Path before and the runtime's bin folder
// after the inherited program search path.
void prepareEnvironment(const Settings& settings, const ChosenRuntime& runtime,
                        ProgramStart& program);

// Appends the class-path option (the main jar first, folder wildcards
// expanded), the options of JDK_JAVA_OPTIONS and the configured VM
// parameters with the @files they name, and reads the output and error
// files. Without a class path and main jar, and with neither a class path
// option among the parameters nor a module of the main class, it prints
// MessageId::NoClassPath and adds nothing. False, after saying why, when options that were asked
// for cannot be read: the start must not go on without them.
// `java9` says whether the loaded runtime is of Java 9 or later; it is asked
// only when an option's meaning depends on it.
bool buildVmOptions(const Settings& settings, const std::function<bool()>& java9,
                    ProgramStart& program);

// Steps 2 to 5 of the list above, in their order; false as buildVmOptions.
// The program's fixed arguments are put before main's arguments on the way.
bool buildVmOptionList(const Settings& settings, const ChosenRuntime& runtime,
                       const std::function<bool()>& java9, ProgramStart& program,
                       ClassDataArchivePlan& archive);

// Replaces %NAME% references by their values; unset names stay as written.
void expandEnvironment(std::string& text);

}  // namespace launcher
