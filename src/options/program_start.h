// What the Java program is started with: the record that the configuration
// begins, the option list completes, and the Java thread reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options/java_command.h"

namespace launcher {

struct ProgramStart {
  // The main class with slashes for dots; the Java thread sets it when the
  // main jar's manifest or the main module's descriptor names it.
  std::string mainClass;
  // The module of the main class ("Main Module", or the module part of a
  // "Main Class" written module/class as for java -m); empty for a main
  // class on the class path.
  std::string mainModule;
  // "Main Jar", first on the class path; its references are expanded when
  // the option list is built.
  std::string mainJar;
  std::vector<std::string> arguments;
  // The VM's options in their documented order (options/vm_options.h).
  std::vector<std::string> vmOptions;
  // What the java command's own options among the VM parameters asked for.
  JavaCommandOptions javaCommand;
  // The configured "Library Path", composed with the runtime's folders by
  // prepareEnvironment.
  std::string libraryPath;
  std::uint32_t javaThreadStackSize = 0;
  // The files System.out and System.err go to; empty for the console.
  std::string outputFile;
  std::string errorFile;
  bool failureCheck = false;
  // "Fail On Exception": an exception that escapes main ends the start
  // with 1, as with the java command.
  bool failOnException = false;
  // "Override WorkingDir": the program runs in the executable's folder.
  bool overrideWorkingDir = false;
};

}  // namespace launcher
