#include "runtime/registry_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/launcher_version.h"
#include "fakes/fake_platform.h"
#include "platform/registry.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";
const char* const kSunKits = "Software\\JavaSoft\\Java Development Kit\\";
const char* const kSunRuntimes = "Software\\JavaSoft\\Java Runtime Environment\\";
const char* const kRockitRuntimes = "Software\\JRockit\\Java Runtime Environment\\";
const char* const kRockitKits = "Software\\JRockit\\Java Development Kit\\";
const char* const kModernKits = "Software\\JavaSoft\\JDK\\";
const char* const kModernRuntimes = "Software\\JavaSoft\\JRE\\";

// One registered runtime: where it is registered, its JavaHome, and the VM
// kinds whose library lies in the home the search will look at.
struct Installed {
  const char* root;
  const char* version;
  std::string javaHome;
  std::set<std::string> vmKinds;
  std::string searchedHome;  // JavaHome as the search sees it; the JavaHome when empty
};

void install(const std::vector<Installed>& runtimes) {
  for (const Installed& runtime : runtimes) {
    fake::registerVersion(runtime.root, runtime.version, runtime.javaHome);
    const std::string home = runtime.searchedHome.empty() ? runtime.javaHome : runtime.searchedHome;
    for (const std::string& kind : runtime.vmKinds) {
      fake::state().existingFiles.insert(home + "bin\\" + kind + "\\jvm.dll");
    }
  }
}

// A machine with runtimes of every root.
const std::vector<Installed> kMachine = {
    {kSunKits, "1.6.0_10", "C:\\jdk16", {"client"}, "C:\\jdk16\\jre\\"},
    {kSunRuntimes, "1.6.0_10", "C:\\jre16\\", {"client"}, ""},
    {kSunRuntimes, "1.5.0_12", "C:\\jre15\\", {"client"}, ""},
    {kRockitRuntimes, "1.6.0_05", "C:\\jrockit16\\", {"jrockit"}, ""},
    {kRockitKits, "1.5.0_08", "C:\\jrdk15\\", {"jrockit"}, "C:\\jrdk15\\jre\\"},
    {kModernKits, "17.0.2", "C:\\jdk17\\", {"server"}, ""},
    {kModernRuntimes, "9.0.4", "C:\\jre9\\", {"server"}, ""},
};

// Reads a configuration made of `values` (key, value pairs of the runtime
// section) into `context`, the way the launcher does.
void configure(LauncherContext& context,
               const std::vector<std::pair<const char*, const char*>>& values) {
  fake::setIni(kIni, kRuntimeSection, "Main Class", "Main");
  for (const auto& [key, value] : values) {
    fake::setIni(kIni, kRuntimeSection, key, value);
  }
  ASSERT_TRUE(readStartSettings(context.settings));
  ASSERT_TRUE(readConfiguration(context.settings, context.wanted, context.program));
}

std::vector<std::string> sortedHomes(const LauncherContext& context) {
  const platform::MachineRegistry machine;
  std::vector<JreCandidate> candidates = collectRegistryCandidates(context.wanted, machine);
  sortCandidates(candidates, context.wanted);
  std::vector<std::string> homes;
  for (const JreCandidate& candidate : candidates) {
    homes.push_back(candidate.home);
  }
  return homes;
}

TEST(RegistrySearch, RootsFlagsAndOrdering) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"defaults: JavaSoft only, a kit before a runtime of its version",
       {{"Maximum Version", "1.6"}},
       {"C:\\jdk16\\jre\\", "C:\\jre16\\", "C:\\jre15\\"}},
      {"an open window takes in the newer roots, sorted by version with the rest",
       {{"Maximum Version", "any"}},
       {"C:\\jdk17\\", "C:\\jre9\\", "C:\\jdk16\\jre\\", "C:\\jre16\\", "C:\\jre15\\"}},
      {"favor_JRE with favor_sun: JavaSoft runtime environments first",
       {{"Maximum Version", "1.6"}, {"JVM Source", "favor_JRE"}, {"VM Provider", "favor_sun"}},
       {"C:\\jre16\\", "C:\\jre15\\", "C:\\jdk16\\jre\\", "C:\\jrockit16\\", "C:\\jrdk15\\jre\\"}},
      {"favor_JRE with any: nothing is favored",
       {{"Maximum Version", "1.6"}, {"JVM Source", "favor_JRE"}, {"VM Provider", "any"}},
       {"C:\\jdk16\\jre\\", "C:\\jre16\\", "C:\\jrockit16\\", "C:\\jre15\\", "C:\\jrdk15\\jre\\"}},
      {"favor_JDK with favor_sun: the JavaSoft kits of both generations first",
       {{"Maximum Version", "any"}, {"JVM Source", "favor_JDK"}, {"VM Provider", "FAVOR_SUN"}},
       {"C:\\jdk17\\", "C:\\jdk16\\jre\\", "C:\\jre9\\", "C:\\jre16\\", "C:\\jrockit16\\",
        "C:\\jre15\\", "C:\\jrdk15\\jre\\"}},
      {"only_JDK never reads a runtime environment root",
       {{"Maximum Version", "any"}, {"JVM Source", "only_JDK"}},
       {"C:\\jdk17\\", "C:\\jdk16\\jre\\"}},
      {"only_JRE reads both runtime environment roots",
       {{"Maximum Version", "any"}, {"JVM Source", "only_JRE"}},
       {"C:\\jre9\\", "C:\\jre16\\", "C:\\jre15\\"}},
      {"a misspelt JVM Source reads no root",
       {{"Maximum Version", "any"}, {"JVM Source", "favour_JRE"}},
       {}},
      {"VM Provider jrockit: the JRockit roots only",
       {{"Maximum Version", "any"}, {"VM Provider", "JRockit"}},
       {"C:\\jrockit16\\", "C:\\jrdk15\\jre\\"}},
      {"a missing maximum admits no registered runtime", {}, {}},
  };
  for (const Case& c : cases) {
    fake::reset();
    install(kMachine);
    LauncherContext context;
    configure(context, c.values);
    EXPECT_EQ(sortedHomes(context), c.expected) << c.name;
  }
}

TEST(RegistrySearch, VersionWindowOnSubkeyNames) {
  struct Case {
    const char* minimum;
    const char* maximum;
    std::vector<std::string> expected;  // homes, named after the versions
  };
  const Case cases[] = {
      {"1.5", "1.6", {"C:\\1.6.0_99\\", "C:\\1.6.0_03\\", "C:\\1.6\\", "C:\\1.5\\"}},
      {"1.6.0_03", "1.6.0_03", {"C:\\1.6.0_03\\"}},
      {"",
       "any",
       {"C:\\1.7.0\\", "C:\\1.6.0_99\\", "C:\\1.6.0_03\\", "C:\\1.6\\", "C:\\1.5\\",
        "C:\\1.4.2_19\\", "C:\\Current\\"}},
      {"any", "1.4", {"C:\\1.4.2_19\\", "C:\\Current\\"}},
      {"0.0.0.1", "1.4", {"C:\\1.4.2_19\\"}},
  };
  for (const Case& c : cases) {
    fake::reset();
    for (const char* name :
         {"1.6", "1.4.2_19", "Current", "1.7.0", "1.6.0_03", "1.5", "1.6.0_99"}) {
      install({{kSunRuntimes, name, std::string("C:\\") + name + "\\", {"client"}, ""}});
    }
    LauncherContext context;
    configure(context, {{"Minimum Version", c.minimum}, {"Maximum Version", c.maximum}});
    EXPECT_EQ(sortedHomes(context), c.expected) << c.minimum << " to " << c.maximum;
  }
}

TEST(RegistrySearch, ReadJavaHomeRules) {
  const RegistryRoot& sunKits = kRegistryRoots[0];
  const RegistryRoot& sunRuntimes = kRegistryRoots[1];
  const RegistryRoot& modernKits = kRegistryRoots[4];
  const RegistryRoot& modernRuntimes = kRegistryRoots[5];
  struct Case {
    const char* name;
    const RegistryRoot& root;
    std::string javaHomeData;
    JvmType type;
    std::set<std::string> files;  // relative to C:\j\ (the kit's jre folder for classic kits)
    bool foreign;                 // the library in the home is built for another processor
    std::string home;             // expected; empty when the version is rejected
    bool serverVm;
    std::string rejection;
  };
  const Case cases[] = {
      {"a trailing backslash gets no second one",
       sunRuntimes,
       "C:\\j\\",
       JvmType::Default,
       {"bin\\client\\jvm.dll"},
       false,
       "C:\\j\\",
       false,
       ""},
      {"the text ends at its first NUL",
       sunRuntimes,
       std::string("C:\\j\0junk", 9),
       JvmType::Default,
       {"bin\\client\\jvm.dll"},
       false,
       "C:\\j\\",
       false,
       ""},
      {"a classic kit's runtime is its jre folder",
       sunKits,
       "C:\\k",
       JvmType::Default,
       {"bin\\client\\jvm.dll"},
       false,
       "C:\\k\\jre\\",
       false,
       ""},
      {"a kit of the newer root is its own home",
       modernKits,
       "C:\\j",
       JvmType::Server,
       {"bin\\server\\jvm.dll"},
       false,
       "C:\\j\\",
       true,
       ""},
      {"a value without data",
       sunRuntimes,
       "",
       JvmType::Default,
       {"bin\\client\\jvm.dll"},
       false,
       "",
       false,
       "no JavaHome value"},
      {"a value that holds only a NUL",
       sunRuntimes,
       std::string(1, '\0'),
       JvmType::Default,
       {"bin\\client\\jvm.dll"},
       false,
       "",
       false,
       "JavaHome is empty"},
      {"Server without a server VM",
       sunRuntimes,
       "C:\\j",
       JvmType::Server,
       {"bin\\client\\jvm.dll"},
       false,
       "",
       false,
       "no fitting VM library"},
      {"FavorServer as Default under the JavaSoft runtime root",
       sunRuntimes,
       "C:\\j",
       JvmType::FavorServer,
       {"bin\\client\\jvm.dll", "bin\\server\\jvm.dll"},
       false,
       "C:\\j\\",
       false,
       ""},
      {"that root's server flag when the home has only the server VM",
       sunRuntimes,
       "C:\\j",
       JvmType::FavorServer,
       {"bin\\server\\jvm.dll"},
       false,
       "C:\\j\\",
       true,
       ""},
      {"FavorServer as it stands under the newer runtime root",
       modernRuntimes,
       "C:\\j",
       JvmType::FavorServer,
       {"bin\\client\\jvm.dll", "bin\\server\\jvm.dll"},
       false,
       "C:\\j\\",
       true,
       ""},
      {"a library for another processor",
       modernKits,
       "C:\\j",
       JvmType::Default,
       {"bin\\server\\jvm.dll"},
       true,
       "",
       false,
       "VM library built for another processor"},
  };
  for (const Case& c : cases) {
    fake::reset();
    const std::string searched = c.root.embeddedRuntime ? "C:\\k\\jre\\" : "C:\\j\\";
    fake::registerVersion(c.root.path, "1.6.0_10", c.javaHomeData);
    for (const std::string& file : c.files) {
      fake::state().existingFiles.insert(searched + file);
      if (c.foreign) {
        fake::state().foreignLibraries.insert(searched + file);
      }
    }
    LauncherContext context;
    context.wanted.jvmType = c.type;
    const platform::MachineRegistry machine;
    JavaHomeReading reading;
    const bool found = readJavaHome(context.wanted, machine, c.root, "1.6.0_10", reading);
    EXPECT_EQ(found, c.rejection.empty()) << c.name;
    EXPECT_EQ(std::string(reading.rejection ? reading.rejection : ""), c.rejection) << c.name;
    if (found) {
      EXPECT_EQ(reading.home, c.home) << c.name;
      EXPECT_EQ(reading.serverVm, c.serverVm) << c.name;
    }
  }
}

// The missing-runtime message lists what the window left out: each home
// once, under its most exact name, whether or not its JavaHome reads.
TEST(RegistrySearch, RecordsTheRuntimesTheWindowLeavesOut) {
  fake::reset();
  install({
      {kModernKits, "17", "C:\\jdk17\\", {"server"}, ""},
      {kModernKits, "21", "", {}, ""},
      {kSunRuntimes, "1.6.0_10", "C:\\jre16\\", {"client"}, ""},
      {kModernRuntimes, "17.0.2", "C:\\jdk17\\", {"server"}, ""},
  });
  RuntimeWanted wanted;
  wanted.minimumVersion.parse("1.6", 0);
  wanted.maximumVersion.parse("1.6", 65535);
  std::string home;
  std::vector<PassedOverRuntime> passedOver;
  EXPECT_TRUE(findRegistryRuntime(wanted, home, nullptr, &passedOver));
  EXPECT_EQ(home, "C:\\jre16\\");
  ASSERT_EQ(passedOver.size(), 2U);
  EXPECT_EQ(passedOver[0].version, "17.0.2");
  EXPECT_EQ(passedOver[0].home, "C:\\jdk17\\");
  EXPECT_EQ(passedOver[1].version, "21");
  EXPECT_EQ(passedOver[1].home, "");
}

TEST(RegistrySearch, KeysThatAddNothing) {
  fake::reset();
  fake::addRegistryKey(kSunKits);  // a root without subkeys
  fake::registerVersion(kSunRuntimes, "1.6.0_10", "C:\\j");
  fake::state().registry["software\\javasoft\\java runtime environment"].subkeys.push_back(
      "1.6.0_20");  // listed, but its key cannot be opened
  fake::state().registry["software\\javasoft\\java runtime environment\\1.6.0_10"].values.clear();
  LauncherContext context;
  context.wanted.maximumVersion = JavaVersion::openUpperBound();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(sortedHomes(context).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(RegistrySearch, SortKeysAndStability) {
  struct Case {
    bool bothKinds;
    JvmType type;
    std::vector<std::string> expected;
  };
  // Homes name the candidate: version, favored (f), server VM (s).
  const auto make = [](const char* version, bool favored, bool server, const char* home) {
    JreCandidate candidate;
    candidate.version.parse(version, 0);
    candidate.favored = favored;
    candidate.serverVm = server;
    candidate.home = home;
    return candidate;
  };
  const std::vector<JreCandidate> collected = {
      make("1.5", false, true, "1.5 s"),      make("1.6", true, false, "1.6 f"),
      make("1.6.0", true, true, "1.6 f s"),   make("1.7", false, false, "1.7"),
      make("1.6.0.0", true, false, "1.6 f'"),
  };
  const Case cases[] = {
      {true, JvmType::Default, {"1.6 f", "1.6 f s", "1.6 f'", "1.7", "1.5 s"}},
      {true, JvmType::FavorServer, {"1.6 f s", "1.6 f", "1.6 f'", "1.5 s", "1.7"}},
      {false, JvmType::FavorServer, {"1.6 f s", "1.5 s", "1.7", "1.6 f", "1.6 f'"}},
      {false, JvmType::Server, {"1.7", "1.6 f", "1.6 f s", "1.6 f'", "1.5 s"}},
  };
  for (const Case& c : cases) {
    std::vector<JreCandidate> candidates = collected;
    LauncherContext context;
    context.wanted.bothKinds = c.bothKinds;
    context.wanted.jvmType = c.type;
    sortCandidates(candidates, context.wanted);
    std::vector<std::string> homes;
    for (const JreCandidate& candidate : candidates) {
      homes.push_back(candidate.home);
    }
    EXPECT_EQ(homes, c.expected) << c.bothKinds << " " << static_cast<int>(c.type);
  }
}

TEST(RegistrySearch, PreferredVersionsOutrankTheOrdering) {
  struct Case {
    std::vector<const char*> installed;
    const char* preferred;
    const char* expected;
  };
  const Case cases[] = {
      {{"1.6.0_10", "1.5.0_12"}, "1.5;1.6", "1.5.0_12"},
      {{"1.6.0_10"}, "1.5;1.6", "1.6.0_10"},
      {{"1.6.0_10", "1.5.0_12"}, "1.4;1.3", "1.6.0_10"},
      {{"1.6.0_10", "1.5.0_12"}, "", "1.6.0_10"},
      {{"1.6.0_10", "1.5.0_12"}, ";1.5.0_12", "1.5.0_12"},
      {{"1.6", "1.6.0_03"}, "1.6", "1.6.0_03"},
      {{"1.6.0_10", "1.5.0_12", "17"}, "1", "1.6.0_10"},
      {{"1.6.0_10", "1.5.0_12", "17"}, "1.5.0.12", "1.5.0_12"},
  };
  for (const Case& c : cases) {
    fake::reset();
    for (const char* version : c.installed) {
      install({{kSunRuntimes, version, std::string("C:\\") + version + "\\", {"client"}, ""}});
    }
    LauncherContext context;
    configure(context, {{"Maximum Version", "any"}, {"Preferred versions", c.preferred}});
    std::string home;
    ASSERT_TRUE(findRegistryRuntime(context.wanted, home)) << c.preferred;
    EXPECT_EQ(home, std::string("C:\\") + c.expected + "\\") << c.preferred;
  }
  LauncherContext context;
  std::vector<JreCandidate> none;
  EXPECT_EQ(selectCandidate(none, context.wanted), nullptr);
}

// Testing homes only as the choice reaches them must choose what testing
// every home first chooses, also when the best sorted versions fail.
TEST(RegistrySearch, DeferredTestsChooseWhatTestingEveryHomeChooses) {
  std::vector<Installed> machine = kMachine;
  machine.push_back({kModernKits, "21.0.1", "C:\\jdk21-empty\\", {}, ""});
  machine.push_back({kSunRuntimes, "1.6.0_99", "C:\\jre16-broken\\", {}, ""});
  machine.push_back({kModernRuntimes, "11.0.9", "C:\\jre11-server\\", {"server"}, ""});
  const std::vector<std::vector<std::pair<const char*, const char*>>> settings = {
      {{"Maximum Version", "any"}},
      {{"Maximum Version", "1.6"}},
      {{"Maximum Version", "any"}, {"Preferred versions", "21;1.6"}},
      {{"Maximum Version", "any"}, {"Preferred versions", "1.6.0_99;1.5"}},
      {{"Maximum Version", "any"}, {"JVM Source", "favor_JRE"}, {"VM Provider", "favor_sun"}},
      {{"Maximum Version", "any"}, {"JVM Type", "server"}},
      {{"Maximum Version", "any"}, {"JVM Type", "server"}, {"Preferred versions", "1.6"}},
      {{"Maximum Version", "any"}, {"VM Provider", "jrockit"}},
      {{"Maximum Version", "1.5"}, {"JVM Type", "server"}},
  };
  for (const auto& values : settings) {
    fake::reset();
    install(machine);
    LauncherContext context;
    configure(context, values);
    const platform::MachineRegistry registry;
    std::vector<JreCandidate> tested = collectRegistryCandidates(context.wanted, registry);
    sortCandidates(tested, context.wanted);
    const JreCandidate* expected = selectCandidate(tested, context.wanted);
    std::string home;
    EXPECT_EQ(findRegistryRuntime(context.wanted, home), expected != nullptr) << values.size();
    EXPECT_EQ(home, expected != nullptr ? expected->home : "") << values.back().second;
  }
}

// Runs the start-up sequence and returns what it wrote to standard error.
std::string startUpTrace(LauncherContext& context) {
  testing::internal::CaptureStderr();
  context.initialize();
  return testing::internal::GetCapturedStderr();
}

TEST(DecisionTrace, TellsWhyEachRuntimeWasTakenOrLeft) {
  fake::reset();
  fake::state().environment["QV_LAUNCHER_TRACE"] = "1";
  install({
      {kSunKits, "1.6.0_10", "C:\\jdk16", {"client"}, "C:\\jdk16\\jre\\"},
      {kSunRuntimes, "1.5.0_12", "C:\\jre15", {"client"}, "C:\\jre15\\"},
      {kSunRuntimes, "1.7.0", "C:\\jre17", {"client"}, "C:\\jre17\\"},
      {kModernKits, "1.6.0_20", "C:\\jdk1620", {"client"}, "C:\\jdk1620\\"},
  });
  fake::state().foreignLibraries.insert("C:\\jdk1620\\bin\\client\\jvm.dll");
  LauncherContext context;
  fake::setIni(kIni, kRuntimeSection, "Main Class", "Main");
  fake::setIni(kIni, kRuntimeSection, "Minimum Version", "1.5");
  fake::setIni(kIni, kRuntimeSection, "Maximum Version", "1.6");
  fake::setIni(kIni, kRuntimeSection, "Preferred versions", "1.5");
  // The first line names the launcher that wrote the trace.
  const std::string expected = std::string("launcher ") + kLauncherVersion + "\n" +
                               R"(configuration file: C:\App\tool.ini
[Java Runtime Environment] Minimum Version = "1.5"
[Java Runtime Environment] Maximum Version = "1.6"
[Application] Application Type = ""
[Application] Single Instance = ""
[Java Runtime Environment] Preferred versions = "1.5"
[Product Information] Product Code = ""
[Product Information] Product Name = ""
[Java Runtime Environment] JRE Path = ""
[Java Runtime Environment] JVM Type = ""
[Java Runtime Environment] JVM Source = ""
[Java Runtime Environment] VM Provider = ""
[Java Runtime Environment] Main Class = "Main"
[Application] Failure Check = ""
[Application] Override WorkingDir = ""
[Java Runtime Environment] System Path = ""
[Java Runtime Environment] Library Path = ""
[Class Path] Class Path = ""
[Java Runtime Environment] Virtual Machine Parameters = ""
[Application] Output File = ""
[Application] Error File = ""
[Application] Arguments = ""
[Java Runtime Environment] Class Data Archive = ""
source JRE Path: not configured
source private runtime: none beside the executable
root Software\JavaSoft\Java Development Kit\: 1 subkeys
entry Software\JavaSoft\Java Development Kit\1.6.0_10: version 1.6.0.10, Development Kit, JavaSoft, home C:\jdk16\jre\, VM library C:\jdk16\jre\bin\client\jvm.dll: candidate, favored yes, server VM no
root Software\JavaSoft\Java Runtime Environment\: 2 subkeys
entry Software\JavaSoft\Java Runtime Environment\1.5.0_12: version 1.5.0.12, Runtime Environment, JavaSoft, home C:\jre15\, VM library C:\jre15\bin\client\jvm.dll: candidate, favored yes, server VM no
entry Software\JavaSoft\Java Runtime Environment\1.7.0: version 1.7.0.0, Runtime Environment, JavaSoft, home C:\jre17 (not tested), VM library none: rejected, outside the window 1.5.0.0 to 1.6.65535.65535
root Software\JRockit\Java Runtime Environment\: not read, its provider is not allowed
root Software\JRockit\Java Development Kit\: not read, its provider is not allowed
root Software\JavaSoft\JDK\: 1 subkeys
entry Software\JavaSoft\JDK\1.6.0_20: version 1.6.0.20, Development Kit, JavaSoft, home C:\jdk1620\, VM library C:\jdk1620\bin\client\jvm.dll: rejected, VM library built for another processor
root Software\JavaSoft\JRE\: not present
sorted candidates: 1.6.0.10 C:\jdk16\jre\, 1.5.0.12 C:\jre15\
preferred version "1.5" chose 1.5.0.12 C:\jre15\
source registered runtimes: home C:\jre15\, VM library C:\jre15\bin\client\jvm.dll
chosen VM library: C:\jre15\bin\client\jvm.dll
)";
  EXPECT_EQ(startUpTrace(context), expected);
  EXPECT_EQ(context.runtime.jvmLibraryPath, "C:\\jre15\\bin\\client\\jvm.dll");
}

TEST(DecisionTrace, LastLineAndSilence) {
  struct Case {
    const char* name;
    const char* traceValue;
    const char* jrePath;
    std::string expectedLastLine;  // empty: nothing at all on standard error
  };
  const Case cases[] = {
      {"the user's folder is taken even when built for another processor", "yes", "D:\\foreign",
       "chosen VM library: D:\\foreign\\bin\\client\\jvm.dll"},
      {"nothing found", "1", "", "no VM library found"},
      {"an empty variable is no request", "", "D:\\foreign", ""},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::state().environment["QV_LAUNCHER_TRACE"] = c.traceValue;
    fake::state().existingFiles.insert("D:\\foreign\\bin\\client\\jvm.dll");
    fake::state().foreignLibraries.insert("D:\\foreign\\bin\\client\\jvm.dll");
    fake::setIni(kIni, kRuntimeSection, "Main Class", "Main");
    fake::setIni(kIni, kRuntimeSection, "JRE Path", c.jrePath);
    LauncherContext context;
    const std::string trace = startUpTrace(context);
    if (c.expectedLastLine.empty()) {
      EXPECT_EQ(trace, "") << c.name;
      continue;
    }
    ASSERT_FALSE(trace.empty()) << c.name;
    const std::size_t lastStart = trace.rfind('\n', trace.size() - 2) + 1;
    EXPECT_EQ(trace.substr(lastStart), c.expectedLastLine + "\n") << c.name;
  }
}

}  // namespace
}  // namespace launcher
