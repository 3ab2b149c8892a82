/*
 * Tests the text and folder choice behind the dialog shown when no suitable Java runtime is found:
 * how a version window is named in three languages, the composed message and findings, and how a
 * folder the user picks becomes a VM library. Every test starts from a reset fake platform and
 * sets the language or the existing files through fake::state() before calling the code under
 * test, so each result follows only from those settings. Bounds come from text through the bound
 * helper, with filler 0 for a minimum and JavaVersion::kOpenFiller for a maximum, as a
 * configuration's two bounds are read.
 */
#include "ui/missing_runtime_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "runtime/java_version.h"

namespace launcher {
namespace {

// Resetting before each test keeps a language or file list set by one test from reaching the next.
class MissingRuntimeDialogTest : public testing::Test {
protected:
  void SetUp() override { fake::reset(); }
};

// An empty text gives an open bound without parsing: open lower when the filler is 0, open upper
// for any other filler. Any other text is parsed with the filler handed to parse, which the
// comment above the second test ties to a maximum of 11 admitting every 11 update.
JavaVersion bound(const char* text, std::int32_t filler) {
  JavaVersion version;
  if (text[0] == '\0') {
    return filler == 0 ? JavaVersion::openLowerBound() : JavaVersion::openUpperBound();
  }
  version.parse(text, filler);
  return version;
}

TEST_F(MissingRuntimeDialogTest, RequirementTextNamesTheConfiguredWindow) {
  struct Case {
    const char* minimum;  // empty: open
    const char* maximum;
    const char* expected;
  };
  // Five forms are expected: "latest version" when both bounds are open, a maximum or a minimum
  // alone, one required version when the bounds agree, and a range otherwise. The 1.6.0_10 rows
  // show that the underscore before an update is printed as a dot.
  const Case cases[] = {
      {"", "", "latest version"},
      {"", "1.6", "maximum version 1.6"},
      {"1.5", "", "minimum version 1.5"},
      {"1.6", "1.6", "version 1.6 is required"},
      {"1.6.0_10", "1.6.0_10", "version 1.6.0.10 is required"},
      {"1.6", "1.6.1", "version between 1.6 and 1.6.1"},
      {"1.5.0_10", "1.6", "version between 1.5.0.10 and 1.6"},
  };
  for (const Case& c : cases) {
    // Each maximum is built with the open filler, yet the expected text names only what was
    // written, such as 1.6 rather than the filled version.
    EXPECT_EQ(requirementText(bound(c.minimum, 0), bound(c.maximum, JavaVersion::kOpenFiller)),
              c.expected)
        << c.minimum << " to " << c.maximum;
  }
  // An all-zero maximum, as an unconfigured one reads, counts as open.
  EXPECT_EQ(requirementText(bound("1.5", 0), JavaVersion{}), "minimum version 1.5");
}

// A bound is named as the configuration wrote it: the fillers that let a
// maximum of 11 admit every 11 update are no part of what the user asked for.
TEST_F(MissingRuntimeDialogTest, RequirementTextNamesEachBoundAsWritten) {
  struct Case {
    const char* minimum;  // empty: open
    const char* maximum;
    const char* english;
    const char* german;
    const char* spanish;
  };
  // Each row gives the expected text in all three languages, so one list of bounds checks the
  // wording of every language.
  const Case cases[] = {
      {"16", "16", "version 16 is required", "Version 16 erforderlich",
       "se requiere la versi\xC3\xB3n 16"},
      {"", "11", "maximum version 11", "maximum Version 11", "versi\xC3\xB3n m\xC3\xA1xima 11"},
      {"17", "", "minimum version 17", "minimum Version 17", "versi\xC3\xB3n m\xC3\xADnima 17"},
      {"11", "17", "version between 11 and 17", "Version zwischen 11 und 17",
       "versi\xC3\xB3n entre 11 y 17"},
      {"1.6", "1.6", "version 1.6 is required", "Version 1.6 erforderlich",
       "se requiere la versi\xC3\xB3n 1.6"},
      {"17", "17.0.2", "version between 17 and 17.0.2", "Version zwischen 17 und 17.0.2",
       "versi\xC3\xB3n entre 17 y 17.0.2"},
      // Trailing zeros add nothing to a bound, so these still ask for one
      // version, named with the longer of the two texts.
      {"16", "16.0", "version 16.0 is required", "Version 16.0 erforderlich",
       "se requiere la versi\xC3\xB3n 16.0"},
      {"1.6.0", "1.6", "version 1.6 is required", "Version 1.6 erforderlich",
       "se requiere la versi\xC3\xB3n 1.6"},
      // Text around and between the numbers is not printed.
      {" 11 ", "jdk-17", "version between 11 and 17", "Version zwischen 11 und 17",
       "versi\xC3\xB3n entre 11 y 17"},
      // A bound without numbers stays open.
      {"none", "11", "maximum version 11", "maximum Version 11", "versi\xC3\xB3n m\xC3\xA1xima 11"},
  };
  // The member pointer picks the expected column, so the same rows serve each language without
  // repeating them.
  const struct {
    fake::Language language;
    const char* Case::*expected;
  } languages[] = {{fake::Language::English, &Case::english},
                   {fake::Language::German, &Case::german},
                   {fake::Language::Spanish, &Case::spanish}};
  for (const auto& language : languages) {
    // The language is set before the rows run, and requirementText's output follows it, which
    // shows the language is read at call time.
    fake::state().language = language.language;
    for (const Case& c : cases) {
      EXPECT_EQ(requirementText(bound(c.minimum, 0), bound(c.maximum, JavaVersion::kOpenFiller)),
                c.*language.expected)
          << c.minimum << " to " << c.maximum;
    }
  }
}

TEST_F(MissingRuntimeDialogTest, MessageAsksForAServerVmOnlyForAPlainServerRequest) {
  RuntimeWanted wanted;
  wanted.minimumVersion = JavaVersion::openLowerBound();
  wanted.maximumVersion = JavaVersion::openUpperBound();
  wanted.jvmType = JvmType::Server;
  // Only the plain Server type adds the server JVM phrase; both bounds are open here, so the
  // window reads "latest version".
  EXPECT_EQ(composeMissingRuntimeMessage(wanted),
            "The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
            "with a server JVM (latest version) from:");
  // FavorServer adds no server phrase. The maximum is left open while the minimum becomes 1.5,
  // which gives the minimum-only wording.
  wanted.jvmType = JvmType::FavorServer;
  wanted.minimumVersion = bound("1.5", 0);
  EXPECT_EQ(composeMissingRuntimeMessage(wanted),
            "The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
            "(minimum version 1.5) from:");
  // The same request in German changes the whole sentence, the version wording included.
  fake::state().language = fake::Language::German;
  EXPECT_EQ(composeMissingRuntimeMessage(wanted),
            "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
            "installieren Sie eine JRE (minimum Version 1.5) von:");
}

TEST_F(MissingRuntimeDialogTest, FindingsNameTheUnusedFolderAndTheRuntimesLeftOut) {
  RuntimeWanted wanted;
  wanted.minimumVersion = bound("11", 0);
  wanted.maximumVersion = bound("11", 65535);
  ChosenRuntime chosen;
  // The fields give the reason, the path as written, the path as read, the settings file and a
  // detail, which is empty here and so adds nothing to the sentence.
  chosen.unusedJrePath = {UnusedJrePath::Reason::NoFolder, "%JAVA_HOME%\\jre", "%JAVA_HOME%\\jre\\",
                          "C:\\App\\tool.ini", ""};
  // A passed-over runtime with an empty folder is named by its version alone, without parentheses,
  // as the 21 in the expected text shows.
  chosen.passedOver = {{"17.0.2", "C:\\jdk17"}, {"21", ""}};
  const struct {
    fake::Language language;
    const char* expected;
  } languages[] = {
      {fake::Language::English,
       "\"JRE Path\" %JAVA_HOME%\\jre (read as %JAVA_HOME%\\jre\\) in C:\\App\\tool.ini was not "
       "used: there is no such folder.\nInstalled but not considered: 17.0.2 (C:\\jdk17), 21: "
       "outside the version window 11 to 11."},
      {fake::Language::German,
       "\"JRE Path\" %JAVA_HOME%\\jre (gelesen als %JAVA_HOME%\\jre\\) in C:\\App\\tool.ini "
       "wurde nicht verwendet: Es gibt keinen solchen Ordner.\nInstalliert, aber nicht "
       "berücksichtigt: 17.0.2 (C:\\jdk17), 21: außerhalb des Versionsfensters 11 bis 11."},
      {fake::Language::Spanish,
       "\"JRE Path\" %JAVA_HOME%\\jre (leído como %JAVA_HOME%\\jre\\) en C:\\App\\tool.ini no "
       "se usó: no existe esa carpeta.\nInstalados pero no considerados: 17.0.2 (C:\\jdk17), 21: "
       "fuera del intervalo de versiones 11 a 11."},
  };
  for (const auto& row : languages) {
    fake::state().language = row.language;
    EXPECT_EQ(composeMissingRuntimeFindings(wanted, chosen), row.expected);
  }
}

// Each reason gets its own wording. NoVmLibrary names the JVM type from the request, here server,
// and LeftOut appends the detail text after a comma.
TEST_F(MissingRuntimeDialogTest, FindingsForEachReasonAndALongList) {
  const UnusedJrePath noVm{UnusedJrePath::Reason::NoVmLibrary, "D:\\jre", "D:\\jre\\",
                           "C:\\App\\tool.ini", ""};
  const UnusedJrePath leftOut{UnusedJrePath::Reason::LeftOut, "D:\\jre", "D:\\jre\\",
                              "C:\\Users\\u\\tool.ini", "D:\\jre belongs to another user"};
  const std::vector<PassedOverRuntime> five = {
      {"8", "/a"}, {"11", "/b"}, {"17", "/c"}, {"21", "/d"}, {"25", "/e"}};
  struct Case {
    UnusedJrePath unused;
    std::vector<PassedOverRuntime> passedOver;
    std::string expected;
  };
  const Case cases[] = {
      {noVm,
       {},
       "\"JRE Path\" D:\\jre (read as D:\\jre\\) in C:\\App\\tool.ini was not used: the folder "
       "holds no VM library of the JVM type server."},
      {leftOut,
       {},
       "\"JRE Path\" D:\\jre (read as D:\\jre\\) in C:\\Users\\u\\tool.ini was not used: it was "
       "left out, D:\\jre belongs to another user."},
      {{},
       five,
       "Installed but not considered: 8 (/a), 11 (/b), 17 (/c), ... (+2): no \"Maximum Version\" "
       "is configured, so only \"JRE Path\" and a runtime beside the executable count."},
      {{}, {}, ""},
  };
  for (const Case& c : cases) {
    RuntimeWanted wanted;  // no maximum, as a configuration without one reads
    wanted.jvmType = JvmType::Server;
    ChosenRuntime chosen;
    chosen.unusedJrePath = c.unused;
    chosen.passedOver = c.passedOver;
    EXPECT_EQ(composeMissingRuntimeFindings(wanted, chosen), c.expected);
  }
}

TEST_F(MissingRuntimeDialogTest, APickIsAcceptedOnlyWithALibraryOfTheWantedType) {
  struct Case {
    const char* picked;
    JvmType type;
    const char* folder;
    const char* library;  // empty: OK stays disabled
  };
  fake::state().existingFiles = {"C:\\Program Files\\Java\\jre6\\bin\\client\\jvm.dll",
                                 "D:\\bin\\server\\jvm.dll"};
  const Case cases[] = {
      {"C:\\Program Files\\Java\\jre6", JvmType::Default, "C:\\Program Files\\Java\\jre6\\",
       "C:\\Program Files\\Java\\jre6\\bin\\client\\jvm.dll"},
      {"C:\\Program Files\\Java\\jre6", JvmType::Server, "C:\\Program Files\\Java\\jre6\\", ""},
      {"D:\\", JvmType::Server, "D:\\", "D:\\bin\\server\\jvm.dll"},
      {"C:\\Program Files\\Java", JvmType::Default, "C:\\Program Files\\Java\\", ""},
  };
  for (const Case& c : cases) {
    MissingRuntimeDialog dialog("message", c.type);
    // pickFolder returns true exactly when a library of the wanted type was found.
    EXPECT_EQ(dialog.pickFolder(c.picked), c.library[0] != '\0') << c.picked;
    EXPECT_EQ(dialog.chosenFolder(), c.folder) << c.picked;
    EXPECT_EQ(dialog.chosenJvmLibrary(), c.library) << c.picked;
  }
}

TEST_F(MissingRuntimeDialogTest, EachPickReplacesThePreviousOne) {
  fake::state().existingFiles = {"D:\\jre\\bin\\client\\jvm.dll"};
  MissingRuntimeDialog dialog("message", JvmType::Default);
  // The first pick succeeds, and the second must clear that library even though the dialog is the
  // same.
  EXPECT_TRUE(dialog.pickFolder("D:\\jre"));
  EXPECT_FALSE(dialog.pickFolder("E:\\empty\\"));
  // The failed pick still becomes the chosen folder, its trailing backslash kept as given, while
  // the library goes back to empty.
  EXPECT_EQ(dialog.chosenFolder(), "E:\\empty\\");
  EXPECT_EQ(dialog.chosenJvmLibrary(), "");
}

}  // namespace
}  // namespace launcher
