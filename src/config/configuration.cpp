#include "config/configuration.h"

#include <initializer_list>
#include <string_view>

#include "config/config_file.h"
#include "core/messages.h"
#include "core/trace.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace launcher {

namespace {

// The spellings a key understands, each in quotes, as the warning lists them.
std::string spellings(std::initializer_list<const char*> words, bool anyLetterCase) {
  std::string list;
  for (const char* word : words) {
    list += (list.empty() ? "\"" : ", \"") + std::string(word) + "\"";
  }
  return anyLetterCase ? formatText(loadMessage(MessageId::InAnyLetterCase), list.c_str()) : list;
}

// A value the launcher does not understand keeps the meaning it has always
// had, but no longer passes without a word: "Yes" where only "yes" counts,
// or "serverr", looks right to whoever wrote it. A note on standard error
// and no message box, since the windowed launcher would otherwise stop
// every start of a working program until the file is mended.
void warnNotUnderstood(const Settings& settings, const ConfigKey& key, const std::string& value,
                       const std::string& takenAs, const std::string& understood) {
  printNote(formatText(
      loadMessage(MessageId::ValueNotUnderstood),
      {settings.configPath.c_str(), key.name, value.c_str(), takenAs.c_str(), understood.c_str()}));
}

JavaVersion readBound(const std::string& value, const JavaVersion& any, std::int32_t filler) {
  if (value == "any") {
    return any;
  }
  JavaVersion version;
  version.parse(value, filler);
  return version;
}

void readJvmSource(const Settings& settings, RuntimeWanted& wanted, const std::string& value) {
  if (!value.empty()) {
    wanted.bothKinds = value == "favor_JRE" || value == "favor_JDK";
  }
  wanted.jdkWanted = value == "favor_JDK" || value == "only_JDK" || value.empty();
  wanted.jreWanted = value == "favor_JRE" || value == "only_JRE" || value.empty();
  if (!value.empty() && !wanted.jdkWanted && !wanted.jreWanted) {
    warnNotUnderstood(settings, keys::kJvmSource, value,
                      loadMessage(MessageId::TakenAsNoRuntimeKind),
                      spellings({"only_JDK", "only_JRE", "favor_JDK", "favor_JRE"}, false));
  }
}

void readVmProvider(RuntimeWanted& wanted, const std::string& value) {
  struct Row {
    const char* name;
    bool jrockitAllowed, jrockitFavored, sunAllowed, sunFavored;
  };
  static const Row rows[] = {
      {"jrockit", true, true, false, false},
      {"favor_sun", true, false, true, true},
      {"favor_jrockit", true, true, true, false},
      {"any", true, false, true, false},
  };
  for (const Row& row : rows) {
    if (platform::equalsIgnoringCase(value, row.name)) {
      wanted.jrockitAllowed = row.jrockitAllowed;
      wanted.jrockitFavored = row.jrockitFavored;
      wanted.sunAllowed = row.sunAllowed;
      wanted.sunFavored = row.sunFavored;
      return;
    }
  }
}

// "JRE Path" may live in the per-user copy, where the missing-runtime dialog
// stores the folder the user picked; a service never reads that copy. The
// copy names a library the launcher loads, so one that another user could
// have written is not read at all: the start goes on as if it were absent,
// and the user learns why.
void readJrePath(Settings& settings, platform::ProfileFile& configFile) {
  settings.jrePathFile.clear();
  settings.refusedJrePathFile.clear();
  if (isNtPlatform() && !settings.serviceMode) {
    const std::string perUserPath =
        perUserConfigPath(settings.executablePath, settings.productName, settings.productCode,
                          false, settings.traceDecisions);
    platform::ProfileFile perUserFile(perUserPath);
    const platform::TrustVerdict verdict = perUserPath.empty()
                                               ? platform::TrustVerdict{}
                                               : readPerUserConfig(perUserPath, perUserFile);
    switch (verdict.trust) {
      case platform::Trust::Trusted:
        settings.jrePathFile = perUserPath;
        settings.jrePath = readSetting(perUserFile, keys::kJrePath);
        return;
      case platform::Trust::Refused:
        settings.refusedJrePathFile = perUserPath;
        settings.jrePathRefusal = verdict.reason;
        printError(formatText(loadMessage(MessageId::PerUserConfigRefused), perUserPath.c_str(),
                              verdict.reason.c_str()));
        break;
      case platform::Trust::Missing:
        break;
    }
  }
  settings.jrePath = readSetting(configFile, keys::kJrePath);
}

void traceValue(const Settings& settings, const ConfigKey& key, const std::string& value) {
  trace(settings.traceDecisions,
        [&] { return std::string("[") + key.section + "] " + key.name + " = \"" + value + "\""; });
}

// Most keys that name a word take an unknown one as if they were absent.
void checkWord(const Settings& settings, const ConfigKey& key, const std::string& value,
               std::initializer_list<const char*> words, bool anyLetterCase) {
  if (value.empty()) {
    return;
  }
  for (const char* word : words) {
    if (anyLetterCase ? platform::equalsIgnoringCase(value, word) : value == word) {
      return;
    }
  }
  warnNotUnderstood(settings, key, value, loadMessage(MessageId::TakenAsAbsent),
                    spellings(words, anyLetterCase));
}

// A bound without a number is open, as "any" is for the lower bound and the
// absent key is for the upper one.
void checkBound(const Settings& settings, const ConfigKey& key, const std::string& value,
                const JavaVersion& bound, bool lower) {
  if (value.empty() || value == "any" || bound.count > 0) {
    return;
  }
  warnNotUnderstood(settings, key, value,
                    lower ? std::string("\"any\"") : loadMessage(MessageId::TakenAsAbsent),
                    loadMessage(MessageId::VersionSpellings));
}

}  // namespace

namespace {

// "Single Instance" takes its word exactly as written; the other yes/no
// keys take it in any letter case.
bool takesExactSpelling(const ConfigKey& key) {
  return std::string_view(key.section) == keys::kSingleInstance.section &&
         std::string_view(key.name) == keys::kSingleInstance.name;
}

// A value that is there but is no yes counts as no; the trace says so, since
// "Yes" and "yes" look alike to a user who wonders why a mode stays off. A
// "no" says what it means, so only other values are warned about.
bool readYes(const Settings& settings, const ConfigKey& key, const std::string& value) {
  const bool yes = isYes(key, value);
  if (!yes && !value.empty()) {
    const bool exact = takesExactSpelling(key);
    trace(settings.traceDecisions, [&] {
      return std::string("[") + key.section + "] " + key.name + " = \"" + value + "\" is not \"" +
             (exact ? "yes\"" : "yes\" in any letter case") + ": off";
    });
    if (exact ? value != "no" : !platform::equalsIgnoringCase(value, "no")) {
      warnNotUnderstood(settings, key, value, "\"no\"", spellings({"yes", "no"}, !exact));
    }
  }
  return yes;
}

}  // namespace

bool isYes(const ConfigKey& key, const std::string& value) {
  return takesExactSpelling(key) ? value == "yes" : platform::equalsIgnoringCase(value, "Yes");
}

bool readStartSettings(Settings& settings) {
  if (!getModulePath(settings.executablePath) ||
      !platform::configFilePathFor(settings.executablePath, settings.configPath)) {
    return false;
  }
  platform::ProfileFile file(settings.configPath);
  settings.applicationType = readSetting(file, keys::kApplicationType);
  settings.serviceMode = settings.applicationType == "service";
  // A second instance reads no more than this, so the warnings about these
  // two keys come from here, in every start.
  checkWord(settings, keys::kApplicationType, settings.applicationType, {"service"}, false);
  settings.singleInstanceValue = readSetting(file, keys::kSingleInstance);
  settings.singleInstance = readYes(settings, keys::kSingleInstance, settings.singleInstanceValue);
  return true;
}

void readSettings(Settings& settings) {
  platform::ProfileFile file(settings.configPath);
  const auto read = [&](const ConfigKey& key) { return readSetting(file, key); };
  settings.minimumVersion = read(keys::kMinimumVersion);
  settings.maximumVersion = read(keys::kMaximumVersion);
  settings.preferredVersions = read(keys::kPreferredVersions);
  settings.productCode = read(keys::kProductCode);
  settings.productName = read(keys::kProductName);
  readJrePath(settings, file);
  settings.jvmType = read(keys::kJvmType);
  settings.jvmSource = read(keys::kJvmSource);
  settings.vmProvider = read(keys::kVmProvider);
  settings.mainClass = read(keys::kMainClass);
  settings.mainJar = read(keys::kMainJar);
  settings.mainModule = read(keys::kMainModule);
  settings.failureCheck = read(keys::kFailureCheck);
  settings.failOnException = read(keys::kFailOnException);
  settings.overrideWorkingDir = read(keys::kOverrideWorkingDir);
  settings.systemPath = read(keys::kSystemPath);
  settings.libraryPath = read(keys::kLibraryPath);
  settings.classPath = read(keys::kClassPath);
  settings.vmParameters = read(keys::kVmParameters);
  settings.outputFile = read(keys::kOutputFile);
  settings.errorFile = read(keys::kErrorFile);
  settings.arguments = read(keys::kArguments);
  settings.classDataArchive = read(keys::kClassDataArchive);
}

bool readConfiguration(Settings& settings, RuntimeWanted& wanted, ProgramStart& program) {
  const std::string& path = settings.configPath;
  if (path.empty()) {
    return false;
  }
  trace(settings.traceDecisions, [&] { return "configuration file: " + path; });
  // A file that gives no values has no main class. The design's message
  // says so; the line after it says why, since the user may otherwise look
  // for the mistake in a file that is right but not read, or not there.
  const std::string problem = configFileProblem(path);
  if (!problem.empty()) {
    printErrorWithReason(loadMessage(MessageId::NoMainClass), problem);
    return false;
  }
  readSettings(settings);
  // Every value, as read, goes to the trace.
  const auto setting = [&](const ConfigKey& key, const std::string& value) -> const std::string& {
    traceValue(settings, key, value);
    return value;
  };
  wanted.trace = settings.traceDecisions;
  wanted.minimumVersion = readBound(setting(keys::kMinimumVersion, settings.minimumVersion),
                                    JavaVersion::openLowerBound(), 0);
  checkBound(settings, keys::kMinimumVersion, settings.minimumVersion, wanted.minimumVersion, true);
  wanted.maximumVersion = readBound(setting(keys::kMaximumVersion, settings.maximumVersion),
                                    JavaVersion::openUpperBound(), JavaVersion::kOpenFiller);
  checkBound(settings, keys::kMaximumVersion, settings.maximumVersion, wanted.maximumVersion,
             false);
  setting(keys::kApplicationType, settings.applicationType);
  setting(keys::kSingleInstance, settings.singleInstanceValue);
  wanted.preferredVersions =
      splitList(setting(keys::kPreferredVersions, settings.preferredVersions), ";");
  setting(keys::kProductCode, settings.productCode);
  setting(keys::kProductName, settings.productName);
  if (!settings.jrePathFile.empty()) {
    trace(settings.traceDecisions, [&] {
      return "JRE Path comes from the per-user configuration file " + settings.jrePathFile;
    });
  }
  if (!settings.refusedJrePathFile.empty()) {
    trace(settings.traceDecisions, [&] {
      return "the per-user configuration file " + settings.refusedJrePathFile +
             " is not used: " + settings.jrePathRefusal;
    });
  }
  setting(keys::kJrePath, settings.jrePath);

  const std::string& jvmType = setting(keys::kJvmType, settings.jvmType);
  wanted.jvmType = jvmType == "server"         ? JvmType::Server
                   : jvmType == "favor_server" ? JvmType::FavorServer
                                               : JvmType::Default;
  checkWord(settings, keys::kJvmType, jvmType, {"server", "favor_server"}, false);
  readJvmSource(settings, wanted, setting(keys::kJvmSource, settings.jvmSource));
  readVmProvider(wanted, setting(keys::kVmProvider, settings.vmProvider));
  checkWord(settings, keys::kVmProvider, settings.vmProvider,
            {"any", "favor_sun", "favor_jrockit", "jrockit"}, true);

  program.mainClass = setting(keys::kMainClass, settings.mainClass);
  // "Main Jar" came after the other keys: the trace names it only when it
  // is given, so that the trace of a configuration without it stays as it was.
  program.mainJar = settings.mainJar;
  if (!program.mainJar.empty()) {
    traceValue(settings, keys::kMainJar, program.mainJar);
  }
  program.mainModule = settings.mainModule;
  if (!program.mainModule.empty()) {
    traceValue(settings, keys::kMainModule, program.mainModule);
  }
  splitModuleForm(program.mainClass, program.mainModule);
  if (program.mainClass.empty() && program.mainJar.empty() && program.mainModule.empty()) {
    // The file was read, so the user needs to know which file and where
    // the key belongs: a key in the wrong section looks right at a glance.
    printErrorWithReason(loadMessage(MessageId::NoMainClass),
                         formatText(loadMessage(MessageId::MainClassKeyMissing), path.c_str(),
                                    keys::kMainClass.section));
    return false;
  }
  platform::replaceSingleBytes(program.mainClass, '.', '/');

  program.failureCheck =
      readYes(settings, keys::kFailureCheck, setting(keys::kFailureCheck, settings.failureCheck));
  // Like "Main Jar", the key is traced only when it is given.
  if (!settings.failOnException.empty()) {
    traceValue(settings, keys::kFailOnException, settings.failOnException);
    program.failOnException = readYes(settings, keys::kFailOnException, settings.failOnException);
  }
  program.overrideWorkingDir =
      readYes(settings, keys::kOverrideWorkingDir,
              setting(keys::kOverrideWorkingDir, settings.overrideWorkingDir));
  setting(keys::kSystemPath, settings.systemPath);
  program.libraryPath = setting(keys::kLibraryPath, settings.libraryPath);
  // The steps after this one take these as they are; they are traced here,
  // with the rest, and also when absent, since a key the trace shows empty
  // is one the launcher did not find where the user put it.
  setting(keys::kClassPath, settings.classPath);
  setting(keys::kVmParameters, settings.vmParameters);
  setting(keys::kOutputFile, settings.outputFile);
  setting(keys::kErrorFile, settings.errorFile);
  setting(keys::kArguments, settings.arguments);
  setting(keys::kClassDataArchive, settings.classDataArchive);
  checkWord(settings, keys::kClassDataArchive, settings.classDataArchive, {"auto"}, true);
  return true;
}

// A class inside a named module is always in a package, so its name has a
// dot; a class path name written with slashes (com/example/Main) has none
// after its first slash, or more slashes, and keeps its old meaning.
bool splitModuleForm(std::string& mainClass, std::string& mainModule) {
  const std::size_t slash = mainClass.find('/');
  if (slash == std::string::npos || slash == 0) {
    return false;
  }
  const std::string className = mainClass.substr(slash + 1);
  if (className.find('/') != std::string::npos || className.find('.') == std::string::npos) {
    return false;
  }
  mainModule = mainClass.substr(0, slash);
  mainClass = className;
  return true;
}

std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    return {text};
  }
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string::npos;
       found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace launcher
