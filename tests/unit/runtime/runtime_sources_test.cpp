/*
 * Tests, on the fake machine, how a runtime home and its VM library are found: picking the library
 * under a home's bin folder by JVM type, finding a private runtime beside the executable,
 * accepting or passing over the configured JRE Path, and cutting trailing path parts. Each case
 * first calls fake::reset, then sets the files, environment and untrusted folders it needs, so no
 * case sees another's machine. searchRuntimeSources reports its choice through ChosenRuntime,
 * including why a configured folder went unused.
 */
#include "runtime/runtime_sources.h"

#include "config/configuration.h"
#include "runtime/runtime_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fakes/fake_platform.h"

namespace launcher {
namespace {

TEST(ChooseJvmLibrary, PicksByJvmTypeInTheDocumentedOrder) {
  const std::string home = "C:\\jre\\";
  struct Case {
    std::set<std::string> present;  // VM kinds whose library exists
    JvmType type;
    std::string expected;  // VM kind chosen, empty for none
  };
  // The rows fix the order: Server takes only server; with client and server both present, Default
  // takes client; classic beats hotspot and hotspot beats server; a jrockit library serves Default
  // and FavorServer but not Server.
  const Case cases[] = {
      {{"server"}, JvmType::Server, "server"},
      {{"client"}, JvmType::Server, ""},
      {{"server", "client"}, JvmType::FavorServer, "server"},
      {{"client"}, JvmType::FavorServer, "client"},
      {{"server"}, JvmType::Default, "server"},
      {{"client", "server"}, JvmType::Default, "client"},
      {{"classic", "hotspot"}, JvmType::Default, "classic"},
      {{"hotspot", "server"}, JvmType::Default, "hotspot"},
      {{"jrockit"}, JvmType::Default, "jrockit"},
      {{"jrockit"}, JvmType::FavorServer, "jrockit"},
      {{"jrockit"}, JvmType::Server, ""},
      {{}, JvmType::Default, ""},
  };
  for (const Case& c : cases) {
    fake::reset();
    for (const std::string& kind : c.present) {
      fake::state().existingFiles.insert(home + "bin\\" + kind + "\\jvm.dll");
    }
    // isServer is checked only when a library was chosen, and is expected true only for the server
    // kind, so jrockit under FavorServer must leave it false.
    bool isServer = false;
    const std::string chosen = chooseJvmLibrary(home, c.type, &isServer);
    const std::string expected =
        c.expected.empty() ? "" : home + "bin\\" + c.expected + "\\jvm.dll";
    EXPECT_EQ(chosen, expected) << static_cast<int>(c.type) << " with " << c.present.size();
    if (!chosen.empty()) {
      EXPECT_EQ(isServer, c.expected == "server") << chosen;
    }
  }
}

TEST(FindPrivateRuntime, TheExecutablesFolderComesBeforeItsJreSubfolder) {
  struct Case {
    std::set<std::string> markers;
    bool found;
    std::string home;
  };
  const Case cases[] = {
      {{"C:\\App\\bin\\java.dll", "C:\\App\\jre\\bin\\java.dll"}, true, "C:\\App\\"},
      {{"C:\\App\\jre\\bin\\java.dll"}, true, "C:\\App\\jre\\"},
      {{"C:\\App\\jre\\bin\\client\\jvm.dll"}, false, ""},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::state().existingFiles = c.markers;
    Settings settings;
    // The rows assume the fake executable's folder is C:\App\, as readStartSettings reads it.
    readStartSettings(settings);
    std::string home;
    EXPECT_EQ(findPrivateRuntime(settings.executablePath, home), c.found);
    EXPECT_EQ(home, c.home);
  }
}

// The folder a per-user file names must pass the trust rule; the one the
// application's own file names is the application's choice.
TEST(SearchRuntimeSources, AFolderThatAPerUserFileNamesMustBeTrusted) {
  const std::string home = "D:\\jre\\";
  struct Case {
    const char* name;
    bool perUser;
    bool untrusted;
    bool chosen;
  };
  // A non-empty jrePathFile means the per-user file named the folder; only then does an untrusted
  // folder stop the choice, as the third row shows.
  const Case cases[] = {
      {"per-user, trusted", true, false, true},
      {"per-user, another user's", true, true, false},
      {"the application's file, another user's", false, true, true},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::state().existingFiles.insert(home + "bin\\server\\jvm.dll");
    if (c.untrusted) {
      fake::state().untrusted[home] = "D:\\jre belongs to another user";
    }
    Settings settings;
    RuntimeWanted wanted;
    ChosenRuntime chosen;
    wanted.jvmType = JvmType::Server;
    settings.jrePath = home;
    settings.jrePathFile = c.perUser ? "C:\\Users\\u\\P\\C\\tool.ini" : "";
    // With traceDecisions set, the left-out line goes to standard error, which is captured for the
    // check below.
    settings.traceDecisions = true;
    testing::internal::CaptureStderr();
    const bool found = searchRuntimeSources(settings, wanted, chosen);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(found, c.chosen) << c.name;
    // The trust reason must show in the trace exactly when the folder was not chosen.
    EXPECT_EQ(
        trace.find("source JRE Path: home D:\\jre\\ left out, D:\\jre belongs to another user") !=
            std::string::npos,
        !c.chosen)
        << c.name << ": " << trace;
  }
}

// The missing-runtime message names why the configured folder was passed
// over, so the search must say which of its tests failed.
TEST(SearchRuntimeSources, RecordsWhyTheConfiguredFolderWasNotUsed) {
  using Reason = UnusedJrePath::Reason;
  struct Case {
    const char* name;
    const char* jrePath;
    bool perUser;
    std::set<std::string> files;
    Reason reason;
    std::string expanded;
  };
  // Rows trace the reasons: an unset %JAVA_HOME% stays literal and gains a trailing backslash, and
  // no such folder gives NoFolder; %RUNTIME% expands to D:\jre, whose only client VM fails the
  // Server wish, giving NoVmLibrary.
  const Case cases[] = {
      {"unset variable stays literal",
       "%JAVA_HOME%\\jre",
       false,
       {},
       Reason::NoFolder,
       "%JAVA_HOME%\\jre\\"},
      {"folder with only a client VM",
       "%RUNTIME%",
       false,
       {"D:\\jre", "D:\\jre\\bin\\client\\jvm.dll"},
       Reason::NoVmLibrary,
       "D:\\jre\\"},
      {"per-user folder of another user",
       "D:\\jre",
       true,
       {"D:\\jre", "D:\\jre\\bin\\server\\jvm.dll"},
       Reason::LeftOut,
       "D:\\jre\\"},
      {"usable folder",
       "D:\\jre",
       false,
       {"D:\\jre", "D:\\jre\\bin\\server\\jvm.dll"},
       Reason::None,
       "D:\\jre\\"},
      {"nothing configured", "", false, {}, Reason::None, ""},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::state().environment["RUNTIME"] = "D:\\jre";
    fake::state().untrusted["D:\\jre\\"] = "D:\\jre belongs to another user";
    fake::state().existingFiles = c.files;
    Settings settings;
    settings.configPath = "C:\\App\\tool.ini";
    settings.jrePath = c.jrePath;
    settings.jrePathFile = c.perUser ? "C:\\Users\\u\\P\\C\\tool.ini" : "";
    RuntimeWanted wanted;
    wanted.jvmType = JvmType::Server;
    ChosenRuntime chosen;
    (void)searchRuntimeSources(settings, wanted, chosen);
    const UnusedJrePath& unused = chosen.unusedJrePath;
    EXPECT_EQ(unused.reason, c.reason) << c.name;
    // With no reason recorded, the other fields are not checked.
    if (c.reason == Reason::None) {
      continue;
    }
    EXPECT_EQ(unused.configured, c.jrePath) << c.name;
    EXPECT_EQ(unused.expanded, c.expanded) << c.name;
    // The file named is the per-user file when it gave the path, otherwise the application's
    // configuration file.
    EXPECT_EQ(unused.file, c.perUser ? settings.jrePathFile : settings.configPath) << c.name;
    EXPECT_EQ(unused.trustReason,
              c.reason == Reason::LeftOut ? "D:\\jre belongs to another user" : "")
        << c.name;
  }
}

TEST(RemoveTrailingComponents, CutsAtTheLastSeparators) {
  // A count of 3 drops jvm.dll, client and bin, giving C:\App\jre; when there are fewer separators
  // than the count, cutting stops at the first part, so a\jvm.dll with 3 gives a.
  EXPECT_EQ(removeTrailingComponents("C:\\App\\jre\\bin\\client\\jvm.dll", 3), "C:\\App\\jre");
  EXPECT_EQ(removeTrailingComponents("C:\\App\\jre\\bin\\client\\jvm.dll", 2), "C:\\App\\jre\\bin");
  EXPECT_EQ(removeTrailingComponents("jvm.dll", 2), "jvm.dll");
  EXPECT_EQ(removeTrailingComponents("a\\jvm.dll", 3), "a");
}

}  // namespace
}  // namespace launcher
