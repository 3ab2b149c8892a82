/*
 * Tests how readConfiguration and readStartSettings turn the launcher's INI file into settings,
 * the wanted runtime and the program to start, using the fake platform for files, languages and
 * profile reads. The fixture writes a main class into the file before each test. readWith adds one
 * more value, runs the start read first as the launcher does, then captures what readConfiguration
 * prints on standard output. startOver resets the fake and swaps in a fresh context, so that rows
 * of a table cannot see each other's results. Tests that call fake::reset() themselves drop the
 * default main class on purpose.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";
const char* const kPerUser = "C:\\Users\\u\\AppData\\Roaming\\P\\C\\tool.ini";

class ConfigurationTest : public testing::Test {
protected:
  void SetUp() override {
    fake::reset();
    // Without a main class every read fails, so tests that want success rely on this value.
    fake::setIni(kIni, kRuntimeSection, "Main Class", "com.example.app.Main");
  }

  // Reads the configuration with one more value set.
  LauncherContext& readWith(const char* section, const char* key, const std::string& value) {
    // The value is written before any read, so it is seen by both the start read and
    // readConfiguration.
    fake::setIni(kIni, section, key, value);
    // What the start reads before single-instance mode; the reads counted
    // from here on are readConfiguration's.
    readStartSettings(context().settings);
    // Clearing after the start read makes profileReads hold only readConfiguration's reads.
    fake::state().profileReads.clear();
    testing::internal::CaptureStdout();
    // The result and standard output are kept in members, so tests check them after readWith
    // returns.
    result = readConfiguration(context().settings, context().wanted, context().program);
    output = testing::internal::GetCapturedStdout();
    return context();
  }

  // A fresh context and configuration for the next row of a table.
  void startOver() {
    // Calling SetUp again restores the default main class after a row removed or changed it.
    SetUp();
    owned = std::make_unique<LauncherContext>();
  }

  // The context is owned through a pointer so startOver can replace it whole with a default one.
  std::unique_ptr<LauncherContext> owned = std::make_unique<LauncherContext>();
  LauncherContext& context() { return *owned; }
  bool result = false;
  std::string output;
};

// A configuration file that gives no values has no main class; after the
// design's message the file is named with the reason, since "Main class was
// not specified" alone would send the user looking in a file that may be
// perfectly right, or not there.
TEST_F(ConfigurationTest, AConfigurationFileThatGivesNoValuesIsNamedWithTheReason) {
  struct Case {
    void (*arrange)();
    const char* reason;
  };
  // A code of 0 with no text reads as "not a regular file", a code with text quotes the text, one
  // byte over 64 MB is refused by size, and an erased entry does not exist. Every row prints the
  // main-class message first.
  const Case cases[] = {
      {[] {
         fake::state().unreadableFiles[kIni] = {0, ""};
       },
       "Error: The configuration file C:\\App\\tool.ini is not a regular file. \n"},
      {[] {
         fake::state().unreadableFiles[kIni] = {5, "Access is denied"};
       },
       "Error: The configuration file C:\\App\\tool.ini cannot be read: Access is denied. \n"},
      {[] { fake::state().fileSizes[kIni] = (std::size_t{64} << 20) + 1; },
       "Error: The configuration file C:\\App\\tool.ini is larger than 64 MB and is not read. "
       "\n"},
      {[] { fake::state().iniFiles.erase(kIni); },
       "Error: The configuration file C:\\App\\tool.ini does not exist. \n"},
  };
  for (const Case& c : cases) {
    startOver();
    c.arrange();
    // readWith is not used here because it writes a value into the file first, which would undo
    // these arrangements.
    readStartSettings(context().settings);
    fake::state().profileReads.clear();
    testing::internal::CaptureStdout();
    result = readConfiguration(context().settings, context().wanted, context().program);
    output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(result) << c.reason;
    EXPECT_EQ(output,
              std::string("Error: Main class was not specified in INI file. \n") + c.reason);
    // A refused file is never read from, so the fake records no profile read.
    EXPECT_TRUE(fake::state().profileReads.empty()) << "no value is read from it";
  }
}

// The per-user copy counts only when it can be read and no other user can
// have written it; anything else is as if it were not there. A copy that
// is refused for its owner or rights is named, so that the user can mend it.
TEST_F(ConfigurationTest, APerUserFileThatCannotBeReadOrTrustedIsPassedOver) {
  struct Case {
    const char* name;
    void (*arrange)();
    const char* printed;
  };
  // A per-user copy that is not a regular file is passed over silently; an untrusted folder above
  // it is named with the reason. Both keep the shared JRE Path.
  const Case cases[] = {
      {"no regular file",
       [] {
         fake::state().unreadableFiles[kPerUser] = {0, ""};
       },
       ""},
      {"a folder of another user",
       [] {
         fake::state().untrusted["C:\\Users\\u\\AppData\\Roaming\\P"] =
             "C:\\Users\\u\\AppData\\Roaming\\P belongs to another user";
       },
       "Error: The per-user configuration file C:\\Users\\u\\AppData\\Roaming\\P\\C\\tool.ini "
       "is not used, and its \"JRE Path\" is ignored: C:\\Users\\u\\AppData\\Roaming\\P "
       "belongs to another user. Only a file that you (or the administrator) own, in folders you "
       "own, that no other user can write is used; correct its owner and permissions, or remove "
       "it. \n"},
  };
  for (const Case& c : cases) {
    startOver();
    // Product Name P and Code C make the per-user path come out as kPerUser under the fake's
    // default base.
    fake::setIni(kIni, kProductSection, "Product Name", "P");
    fake::setIni(kIni, kProductSection, "Product Code", "C");
    fake::setIni(kIni, kRuntimeSection, "JRE Path", "D:\\shared\\jre");
    fake::setIni(kPerUser, kRuntimeSection, "JRE Path", "E:\\mine\\");
    c.arrange();
    readWith(kRuntimeSection, "Main Class", "M");
    EXPECT_TRUE(result) << c.name;
    EXPECT_EQ(context().settings.jrePath, "D:\\shared\\jre") << c.name;
    EXPECT_EQ(output, c.printed) << c.name;
  }
}

TEST_F(ConfigurationTest, AMissingMainClassEndsTheReadWithMessage210) {
  // The reset drops the default main class, and Failure Check is written so the test can show it
  // stays unread.
  fake::reset();
  fake::setIni(kIni, kApplicationSection, "Failure Check", "yes");
  readWith(kRuntimeSection, "Minimum Version", "1.6");
  EXPECT_FALSE(result);
  EXPECT_EQ(output,
            "Error: Main class was not specified in INI file. \n"
            "Error: The configuration file C:\\App\\tool.ini gives none of \"Main Class\", \"Main "
            "Jar\" and \"Main Module\" in section [Java Runtime Environment]. \n");
  // Minimum Version is read before the missing main class ends the read.
  EXPECT_EQ(context().wanted.minimumVersion.toText(), "1.6");
  EXPECT_FALSE(context().program.failureCheck) << "keys after Main Class stay unread";

  // The line that names the file and the keys is in the user's language.
  const std::pair<fake::Language, const char*> translations[] = {
      {fake::Language::German,
       "Error: Main class in der INI-Datei nicht spezifiziert. \n"
       "Error: Die Konfigurationsdatei C:\\App\\tool.ini gibt im Abschnitt [Java Runtime "
       "Environment] keinen der Schlüssel \"Main Class\", \"Main Jar\" und \"Main Module\" an. \n"},
      {fake::Language::Spanish,
       "Error: La clase principal no fue especificada en archivo de INI. \n"
       "Error: El archivo de configuración C:\\App\\tool.ini no indica ninguna de las claves "
       "\"Main Class\", \"Main Jar\" y \"Main Module\" en la sección [Java Runtime "
       "Environment]. \n"},
  };
  for (const auto& [language, text] : translations) {
    startOver();
    // startOver restores the main class, so a second reset is needed to remove it again for each
    // language.
    fake::reset();
    fake::state().language = language;
    readWith(kRuntimeSection, "Minimum Version", "1.6");
    EXPECT_EQ(output, text);
  }
}

// A main jar names the main class in its manifest, which the VM reads later.
TEST_F(ConfigurationTest, AMainJarStandsInForTheMainClass) {
  fake::reset();
  fake::setIni(kIni, kApplicationSection, "Failure Check", "yes");
  readWith(kRuntimeSection, "Main Jar", "%APP%\\app.jar");
  EXPECT_TRUE(result);
  EXPECT_EQ(output, "");
  EXPECT_EQ(context().program.mainClass, "");
  EXPECT_EQ(context().program.mainJar, "%APP%\\app.jar");
  // With a main jar the read goes on past the main-class check.
  EXPECT_TRUE(context().program.failureCheck) << "the keys after Main Class are read";
}

// "Main Class" written as for java -m names the module too; names that
// could be class path names written with slashes keep that meaning.
TEST_F(ConfigurationTest, TheModuleFormOfTheMainClass) {
  struct Case {
    const char* mainClass;
    const char* mainModule;
    const char* wantClass;
    const char* wantModule;
  };
  // A name of one slash-free module part, a slash, then a dotted name is taken as module/class:
  // the class gets slashes, and a module given in Main Class wins over Main Module. With no dot
  // after the slash, more than one slash, or an empty module part, the value stays a class path
  // name, with dots turned into slashes.
  const Case cases[] = {
      {"hello/hello.Main", "", "hello/Main", "hello"},
      {"org.app/org.app.ui.Main", "", "org/app/ui/Main", "org.app"},
      {"hello.Main", "hello", "hello/Main", "hello"},
      {"", "hello", "", "hello"},
      {"other/hello.Main", "hello", "hello/Main", "other"},
      {"probe/Echo", "", "probe/Echo", ""},
      {"com/example/Main", "", "com/example/Main", ""},
      {"com/example/x.Main", "", "com/example/x/Main", ""},
      {"/hello.Main", "", "/hello/Main", ""},
  };
  for (const Case& c : cases) {
    startOver();
    fake::setIni(kIni, kRuntimeSection, "Main Module", c.mainModule);
    readWith(kRuntimeSection, "Main Class", c.mainClass);
    EXPECT_TRUE(result) << c.mainClass;
    EXPECT_EQ(context().program.mainClass, c.wantClass) << c.mainClass;
    EXPECT_EQ(context().program.mainModule, c.wantModule) << c.mainClass;
  }
}

TEST_F(ConfigurationTest, FailOnExceptionIsOffUnlessAYesInAnyCase) {
  // Only "yes", in any letter case, turns the flag on; "1" and "no" leave it off.
  for (const auto& [value, on] : {std::pair<const char*, bool>{"", false},
                                  {"yes", true},
                                  {"YES", true},
                                  {"no", false},
                                  {"1", false}}) {
    startOver();
    readWith(kApplicationSection, "Fail On Exception", value);
    EXPECT_EQ(context().program.failOnException, on) << value;
  }
}

TEST_F(ConfigurationTest, DefaultsWithOnlyAMainClass) {
  readWith(kRuntimeSection, "Main Class", "com.example.app.Main");
  ASSERT_TRUE(result);
  EXPECT_EQ(output, "");
  EXPECT_EQ(context().program.mainClass, "com/example/app/Main");
  // Absent bounds have count 0, and a missing preferred list splits into one empty entry.
  EXPECT_EQ(context().wanted.minimumVersion.count, 0);
  EXPECT_EQ(context().wanted.maximumVersion.count, 0);
  EXPECT_EQ(context().wanted.maximumVersion.toText(), "0.0.0.0");
  EXPECT_EQ(context().wanted.preferredVersions, std::vector<std::string>{""});
  EXPECT_EQ(context().wanted.jvmType, JvmType::Default);
  EXPECT_TRUE(context().wanted.jdkWanted && context().wanted.jreWanted &&
              context().wanted.bothKinds);
  EXPECT_TRUE(context().wanted.sunAllowed && context().wanted.sunFavored);
  EXPECT_FALSE(context().wanted.jrockitAllowed || context().wanted.jrockitFavored);
  EXPECT_FALSE(context().settings.serviceMode || context().program.failureCheck ||
               context().program.overrideWorkingDir);
}

TEST_F(ConfigurationTest, VersionBounds) {
  struct Case {
    const char* key;
    std::string value;
    std::string text;
    int number2;
    int count;
  };
  // Only lower-case "any" fills all four numbers, with 65535 in the maximum; a maximum of "1.6"
  // fills what is not given with 65535. Other spellings of "any" leave count 0.
  const Case cases[] = {
      {"Minimum Version", "any", "0.0.0.0", 0, 4}, {"Maximum Version", "any", "0.0.0.0", 65535, 4},
      {"Maximum Version", "1.6", "1.6", 65535, 2}, {"Minimum Version", "1.6", "1.6", 0, 2},
      {"Minimum Version", "ANY", "0.0.0.0", 0, 0}, {"Maximum Version", "Any", "0.0.0.0", 0, 0},
  };
  for (const Case& c : cases) {
    startOver();
    readWith(kRuntimeSection, c.key, c.value);
    const JavaVersion& bound = std::string(c.key) == "Minimum Version"
                                   ? context().wanted.minimumVersion
                                   : context().wanted.maximumVersion;
    EXPECT_EQ(bound.toText(), c.text) << c.key << "=" << c.value;
    EXPECT_EQ(bound.numbers[2], c.number2) << c.key << "=" << c.value;
    EXPECT_EQ(bound.count, c.count) << c.key << "=" << c.value;
  }
}

TEST_F(ConfigurationTest, WordsAndTheirCase) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    bool (*check)(const LauncherContext&);
  };
  // Application Type and JVM Type match only their exact lower-case words, Failure Check and
  // Override WorkingDir accept "yes" in any case, and "y" is not a yes.
  const Case cases[] = {
      {kApplicationSection, "Application Type", "service",
       [](const LauncherContext& c) { return c.settings.serviceMode; }},
      {kApplicationSection, "Application Type", "Service",
       [](const LauncherContext& c) { return !c.settings.serviceMode; }},
      {kApplicationSection, "Failure Check", "YES",
       [](const LauncherContext& c) { return c.program.failureCheck; }},
      {kApplicationSection, "Failure Check", "yes",
       [](const LauncherContext& c) { return c.program.failureCheck; }},
      {kApplicationSection, "Failure Check", "y",
       [](const LauncherContext& c) { return !c.program.failureCheck; }},
      {kApplicationSection, "Override WorkingDir", "Yes",
       [](const LauncherContext& c) { return c.program.overrideWorkingDir; }},
      {kRuntimeSection, "JVM Type", "server",
       [](const LauncherContext& c) { return c.wanted.jvmType == JvmType::Server; }},
      {kRuntimeSection, "JVM Type", "favor_server",
       [](const LauncherContext& c) { return c.wanted.jvmType == JvmType::FavorServer; }},
      {kRuntimeSection, "JVM Type", "Server",
       [](const LauncherContext& c) { return c.wanted.jvmType == JvmType::Default; }},
  };
  for (const Case& c : cases) {
    startOver();
    readWith(c.section, c.key, c.value);
    EXPECT_TRUE(c.check(context())) << c.key << "=" << c.value;
  }
}

// A yes/no value that is there but no yes leaves its mode off, and the trace
// says which spelling would have turned it on.
TEST_F(ConfigurationTest, AYesNoValueThatIsNoYesIsNamedInTheTrace) {
  struct Case {
    const char* key;
    const char* value;
    const char* traced;  // empty: no such line
  };
  // Single Instance wants exactly "yes", so its trace line drops "in any letter case"; a real yes
  // or an empty value gives no such line.
  const Case cases[] = {
      {"Single Instance", "Yes", "[Application] Single Instance = \"Yes\" is not \"yes\": off"},
      {"Failure Check", "true",
       "[Application] Failure Check = \"true\" is not \"yes\" in any letter case: off"},
      {"Override WorkingDir", "on",
       "[Application] Override WorkingDir = \"on\" is not \"yes\" in any letter case: off"},
      {"Failure Check", "YES", ""},
      {"Single Instance", "", ""},
  };
  for (const Case& c : cases) {
    startOver();
    context().settings.traceDecisions = true;
    testing::internal::CaptureStderr();
    readWith(kApplicationSection, c.key, c.value);
    const std::string trace = testing::internal::GetCapturedStderr();
    // An empty expected line means the test checks that no refusal line appears at all.
    if (c.traced[0] != '\0') {
      EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
    } else {
      EXPECT_EQ(trace.find("is not \"yes\""), std::string::npos) << trace;
    }
  }
}

// A value the launcher does not understand keeps the meaning it always had,
// and the whole read (what a second instance reads too, and the rest) says
// so in one line on standard error; an understood spelling, and the absent
// key, say nothing.
TEST_F(ConfigurationTest, AValueThatIsNotUnderstoodIsNamedOnceOnStandardError) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* takenAs;  // empty: no warning
    const char* understood;
  };
  const char* const yesNo = "\"yes\", \"no\", in any letter case";
  const char* const versions = "a version number such as \"17\" or \"1.8\", or \"any\"";
  // takenAs states what the value then means. An empty takenAs marks a spelling that is
  // understood, or an absent key, which must print nothing.
  const Case cases[] = {
      {kRuntimeSection, "Minimum Version", "seventeen", "\"any\"", versions},
      {kRuntimeSection, "Minimum Version", "ANY", "\"any\"", versions},
      {kRuntimeSection, "Maximum Version", "Any", "absent", versions},
      {kRuntimeSection, "JVM Type", "serverr", "absent", "\"server\", \"favor_server\""},
      {kRuntimeSection, "JVM Source", "Only_JDK",
       "neither kind, so that no registered runtime is read",
       "\"only_JDK\", \"only_JRE\", \"favor_JDK\", \"favor_JRE\""},
      {kRuntimeSection, "VM Provider", "sunn", "absent",
       "\"any\", \"favor_sun\", \"favor_jrockit\", \"jrockit\", in any letter case"},
      {kRuntimeSection, "Class Data Archive", "on", "absent", "\"auto\", in any letter case"},
      {kApplicationSection, "Application Type", "Service", "absent", "\"service\""},
      {kApplicationSection, "Single Instance", "Yes", "\"no\"", "\"yes\", \"no\""},
      {kApplicationSection, "Single Instance", "on", "\"no\"", "\"yes\", \"no\""},
      {kApplicationSection, "Failure Check", "true", "\"no\"", yesNo},
      {kApplicationSection, "Override WorkingDir", "1", "\"no\"", yesNo},
      {kApplicationSection, "Fail On Exception", "y", "\"no\"", yesNo},
      {kRuntimeSection, "Minimum Version", "17", "", ""},
      {kRuntimeSection, "Maximum Version", "any", "", ""},
      {kRuntimeSection, "JVM Type", "favor_server", "", ""},
      {kRuntimeSection, "JVM Source", "favor_JRE", "", ""},
      {kRuntimeSection, "VM Provider", "FAVOR_SUN", "", ""},
      {kRuntimeSection, "Class Data Archive", "AUTO", "", ""},
      {kApplicationSection, "Application Type", "service", "", ""},
      {kApplicationSection, "Single Instance", "yes", "", ""},
      {kApplicationSection, "Single Instance", "no", "", ""},
      {kApplicationSection, "Failure Check", "NO", "", ""},
      {kApplicationSection, "Single Instance", "", "", ""},
  };
  for (const Case& c : cases) {
    startOver();
    testing::internal::CaptureStderr();
    readWith(c.section, c.key, c.value);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(result) << c.key << "=" << c.value;
    // The warning names the file, the key, the value as written, its effect and the spellings
    // understood.
    const std::string expected =
        c.takenAs[0] == '\0' ? ""
                             : std::string("Warning: C:\\App\\tool.ini: \"") + c.key + "\" is \"" +
                                   c.value + "\", which is taken as " + c.takenAs +
                                   "; the launcher understands " + c.understood + ".\n";
    EXPECT_EQ(printed, expected) << c.key << "=" << c.value;
  }

  // The meaning stays: "Yes" leaves single-instance mode off.
  startOver();
  testing::internal::CaptureStderr();
  readWith(kApplicationSection, "Single Instance", "Yes");
  (void)testing::internal::GetCapturedStderr();
  // The warning does not change the meaning: "Yes" is still no yes for Single Instance.
  EXPECT_FALSE(context().settings.singleInstance);

  // In the user's language; the file, key, value and spellings stay as written.
  const std::pair<fake::Language, const char*> translations[] = {
      {fake::Language::German,
       "Warnung: C:\\App\\tool.ini: \"VM Provider\" ist \"sunn\", was als nicht angegeben gilt; "
       "der Launcher versteht \"any\", \"favor_sun\", \"favor_jrockit\", \"jrockit\", in "
       "beliebiger Groß- und Kleinschreibung.\n"},
      {fake::Language::Spanish,
       "Advertencia: C:\\App\\tool.ini: \"VM Provider\" es \"sunn\", lo que cuenta como no "
       "indicado; el lanzador entiende \"any\", \"favor_sun\", \"favor_jrockit\", \"jrockit\", "
       "en mayúsculas o minúsculas.\n"},
  };
  for (const auto& [language, text] : translations) {
    startOver();
    fake::state().language = language;
    testing::internal::CaptureStderr();
    readWith(kRuntimeSection, "VM Provider", "sunn");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text);
  }
}

// A second instance reads only "Application Type" and "Single Instance",
// and hands its arguments over; it warns about those two all the same.
TEST_F(ConfigurationTest, TheValuesASecondInstanceReadsAreWarnedAboutBeforeSingleInstanceMode) {
  fake::setIni(kIni, kApplicationSection, "Application Type", "Service");
  fake::setIni(kIni, kApplicationSection, "Single Instance", "yes");
  testing::internal::CaptureStderr();
  // Only the start read runs here, and it already prints the warning for Application Type.
  EXPECT_TRUE(readStartSettings(context().settings));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: C:\\App\\tool.ini: \"Application Type\" is \"Service\", which is taken as "
            "absent; the launcher understands \"service\".\n");
  EXPECT_TRUE(context().settings.singleInstance);
  // "Service" is taken as absent, so service mode stays off while single-instance mode is on.
  EXPECT_FALSE(context().settings.serviceMode);
}

TEST_F(ConfigurationTest, JvmSourceAndVmProviderFlags) {
  struct SourceCase {
    const char* value;
    bool jdk, jre, both;
  };
  // An empty source wants both kinds; favor_ keeps both with the favored kind first, only_ keeps
  // one, and lower-case "favor_jre" is not understood and wants neither.
  const SourceCase sources[] = {
      {"", true, true, true},           {"favor_JRE", false, true, true},
      {"favor_JDK", true, false, true}, {"only_JRE", false, true, false},
      {"only_JDK", true, false, false}, {"favor_jre", false, false, false},
  };
  for (const SourceCase& c : sources) {
    startOver();
    readWith(kRuntimeSection, "JVM Source", c.value);
    EXPECT_EQ(context().wanted.jdkWanted, c.jdk) << c.value;
    EXPECT_EQ(context().wanted.jreWanted, c.jre) << c.value;
    EXPECT_EQ(context().wanted.bothKinds, c.both) << c.value;
  }
  struct ProviderCase {
    const char* value;
    bool jrockitAllowed, jrockitFavored, sunAllowed, sunFavored;
  };
  // VM Provider is matched in any case. An empty value and "sun" allow only sun, jrockit allows
  // only jrockit, favor_ allows both and favors one, and "any" allows both and favors neither.
  const ProviderCase providers[] = {
      {"", false, false, true, true},
      {"sun", false, false, true, true},
      {"JRockit", true, true, false, false},
      {"FAVOR_SUN", true, false, true, true},
      {"favor_jrockit", true, true, true, false},
      {"Any", true, false, true, false},
  };
  for (const ProviderCase& c : providers) {
    startOver();
    readWith(kRuntimeSection, "VM Provider", c.value);
    EXPECT_EQ(context().wanted.jrockitAllowed, c.jrockitAllowed) << c.value;
    EXPECT_EQ(context().wanted.jrockitFavored, c.jrockitFavored) << c.value;
    EXPECT_EQ(context().wanted.sunAllowed, c.sunAllowed) << c.value;
    EXPECT_EQ(context().wanted.sunFavored, c.sunFavored) << c.value;
  }
}

TEST_F(ConfigurationTest, JrePathComesFromThePerUserCopyWhenItExists) {
  fake::setIni(kIni, kProductSection, "Product Name", "P");
  fake::setIni(kIni, kProductSection, "Product Code", "C");
  fake::setIni(kIni, kRuntimeSection, "JRE Path", "D:\\shared\\jre");

  // The fixture is not restarted between these reads, so each step builds on the file and context
  // left by the one before.
  readWith(kRuntimeSection, "Main Class", "M");
  EXPECT_EQ(context().settings.jrePath, "D:\\shared\\jre") << "no per-user copy";

  fake::state().existingFiles.insert(kPerUser);
  readWith(kRuntimeSection, "Main Class", "M");
  // An existing per-user copy replaces the shared value even when it lacks the key, leaving it
  // empty.
  EXPECT_EQ(context().settings.jrePath, "") << "a per-user copy without the key still wins";

  fake::setIni(kPerUser, kRuntimeSection, "JRE Path", "E:\\mine\\");
  readWith(kRuntimeSection, "Main Class", "M");
  EXPECT_EQ(context().settings.jrePath, "E:\\mine\\");

  readWith(kApplicationSection, "Application Type", "service");
  // Service mode falls back to the shared file's value although the per-user copy still exists.
  EXPECT_EQ(context().settings.jrePath, "D:\\shared\\jre") << "a service never reads the copy";

  fake::setIni(kIni, kApplicationSection, "Application Type", "");
  // Application Type is blanked first, so that only the platform flag decides this last step.
  fake::state().ntPlatform = false;
  readWith(kRuntimeSection, "Main Class", "M");
  EXPECT_EQ(context().settings.jrePath, "D:\\shared\\jre") << "not the NT platform";
}

TEST(SplitList, KeepsEmptyPiecesAndDoesNotTrim) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  // An empty text gives one empty piece, n separators give n + 1 pieces, and spaces stay in the
  // pieces.
  const Case cases[] = {
      {"", {""}},
      {"1.6", {"1.6"}},
      {"1.6;;1.5;", {"1.6", "", "1.5", ""}},
      {";", {"", ""}},
      {" 1.6 ; 1.5", {" 1.6 ", " 1.5"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitList(c.text, ";"), c.pieces) << c.text;
  }
}

}  // namespace
}  // namespace launcher
