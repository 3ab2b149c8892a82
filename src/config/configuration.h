// The keys of the launcher configuration file and the records they fill.
// Every key is read once into the settings (core/settings.h), in two parts:
// what single-instance mode needs, at the very start, and the rest once the
// file is known to be readable; the values that ask something of the runtime
// and of the program's start are then taken from them.
//
//   readStartSettings(settings);                       // before single-instance mode
//   readConfiguration(settings, wanted, program);      // in a first or only instance
#pragma once

#include <string>
#include <vector>

#include "core/keys.h"
#include "core/settings.h"
#include "options/program_start.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// Computes the executable's and the configuration file's paths and reads
// "Application Type" and "Single Instance". False when the paths cannot be
// had (MessageId::ModulePathFailed is printed when the executable's path
// cannot).
bool readStartSettings(Settings& settings);

// Reads every other key into `settings`, "JRE Path" from the per-user file
// where one is there (a service never reads it).
void readSettings(Settings& settings);

// Reads the rest of the settings and takes what the runtime must be and how
// the program starts from them, naming each value in the decision trace. False when the
// configuration file cannot be read, or none of "Main Class", "Main Jar"
// and "Main Module" is given (MessageId::NoMainClass is printed).
bool readConfiguration(Settings& settings, RuntimeWanted& wanted, ProgramStart& program);

// Whether a yes/no key's value says yes. Each key keeps the spellings it
// has always taken: "Single Instance" only "yes", "Failure Check" and
// "Override WorkingDir" "yes" in any letter case.
bool isYes(const ConfigKey& key, const std::string& value);

// Takes a "Main Class" written as for java -m (module/package.Class) apart
// into the class and its module; false, leaving both alone, when the name
// is no such form.
bool splitModuleForm(std::string& mainClass, std::string& mainModule);

// Splits `text` at every `separator`; empty pieces stay, and a text without
// a separator is one entry (also when empty).
std::vector<std::string> splitList(const std::string& text, const std::string& separator);

}  // namespace launcher
