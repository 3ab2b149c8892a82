// The keys of the launcher configuration file and the context fields they
// set. Every key is read once into `context.settings` (config/settings.h), in
// two parts: what single-instance mode needs, at the very start, and the
// rest once the file is known to be readable.
//
//   readStartSettings(context);   // initialize, before single-instance mode
//   readConfiguration(context);   // initialize, in a first or only instance
#pragma once

#include <string>
#include <vector>

#include "config/keys.h"

namespace launcher {

struct LauncherContext;

// Computes the executable's and the configuration file's paths and reads
// "Application Type" and "Single Instance". False when the paths cannot be
// had (MessageId::ModulePathFailed is printed when the executable's path
// cannot).
bool readStartSettings(LauncherContext& context);

// Reads every other key into `context.settings`, "JRE Path" from the
// per-user file where one is there (a service never reads it).
void readSettings(LauncherContext& context);

// Reads the rest of the settings and sets the context's start-up fields from
// them, naming each value in the decision trace. False when the
// configuration file cannot be read, or none of "Main Class", "Main Jar"
// and "Main Module" is given (MessageId::NoMainClass is printed).
bool readConfiguration(LauncherContext& context);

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
