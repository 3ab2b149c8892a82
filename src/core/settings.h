// The launcher configuration of one start as one value: where the executable
// and its configuration file lie, computed once, and every key of the file,
// each read once (config/configuration.h). Texts are kept as written, their
// %NAME% references unexpanded: the step that uses a value expands it.
// Nothing outside src/config reads the configuration file. Every room reads
// the settings it needs from here.
#pragma once

#include <string>

namespace launcher {

struct Settings {
  // The executable's full path and the configuration file beside it.
  std::string executablePath;
  std::string configPath;

  // Set from the environment at the start: write the decision trace.
  bool traceDecisions = false;

  // Read before single-instance mode is set up: all that a second start
  // reads (readStartSettings).
  std::string applicationType;
  bool serviceMode = false;         // "Application Type" is "service"
  bool singleInstance = false;      // "Single Instance" is asked for
  std::string singleInstanceValue;  // "Single Instance" as written, for the trace

  // Read once the configuration file is known to be readable
  // (readSettings, in readConfiguration).
  std::string minimumVersion;
  std::string maximumVersion;
  std::string preferredVersions;
  std::string productCode;
  std::string productName;
  std::string jrePath;
  // The per-user file "JRE Path" was read from; empty when it came from the
  // launcher's own file.
  std::string jrePathFile;
  // A per-user file that was there but not trusted, and why; its "JRE Path"
  // was not read.
  std::string refusedJrePathFile;
  std::string jrePathRefusal;
  std::string jvmType;
  std::string jvmSource;
  std::string vmProvider;
  std::string mainClass;
  std::string mainJar;
  std::string mainModule;
  std::string failureCheck;
  std::string failOnException;
  std::string overrideWorkingDir;
  std::string systemPath;
  std::string libraryPath;
  std::string classPath;
  std::string vmParameters;
  std::string outputFile;
  std::string errorFile;
  std::string arguments;
  std::string classDataArchive;
};

}  // namespace launcher
