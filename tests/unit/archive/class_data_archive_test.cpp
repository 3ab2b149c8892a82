/*
 * Tests the launcher's class-data archive step against a fake platform. prepare() builds a
 * LauncherContext from the fake ini and files, runs prepareClassDataArchive and returns the VM
 * options it leaves, and finish() runs finishClassDataArchive; both keep what the step wrote to
 * stderr in trace. The fixture tests walk the archive's life: a first start records a class list,
 * its finish starts a background dump, the next start moves the dump into place under a name that
 * carries its size and time, and later starts use that archive. Between calls the tests change the
 * shared fake state (files, locks held elsewhere, background starts, the clock), so prepare() must
 * come before plan(), inFolder() or finish(). The plain TEST cases check the pure rules:
 * featureRelease, archiveKindFor, sharingOption and dumpOptions.
 */
#include "archive/class_data_archive.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_dump_options.h"
#include "config/configuration.h"
#include "core/keys.h"
#include "fakes/fake_platform.h"
#include "options/class_path.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";
const char* const kLibrary = "C:\\jdk\\bin\\server\\jvm.dll";
// The per-user cache folder the archives are expected in; cacheFiles() lists the names under it
// and inFolder() builds paths in it.
const char* const kFolder = "C:\\Users\\u\\AppData\\Local\\tool";
// Tests change the class path by rewriting options[0], so this option must stay first in options.
const std::string kClassPath = "-Djava.class.path=C:\\App\\app.jar";
const char* const kJava = "C:\\jdk\\bin\\java.exe";
// archiveBytes puts this at the head of an archive; the "headless" damage writes a file without it
// to show that the header is checked.
constexpr std::uint32_t kMagic = 0xf00baba2U;
// A day in nanoseconds, 86,400 x 10^9. SetUp puts the fake clock at day 10, and archive names
// carry 10 * kDay, 864000000000000, as the dump's time.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000000000;

// What a VM writes: the magic number in little-endian order, then the rest.
std::string archiveBytes(std::uint32_t magic, std::size_t size) {
  // Filled with 'x' first, so only the first four bytes carry the number.
  std::string bytes(size, 'x');
  for (std::size_t i = 0; i < 4; ++i) {
    // Lowest byte first: for 0x11223344 the bytes are 0x44, 0x33, 0x22, 0x11.
    bytes[i] = static_cast<char>((magic >> (8 * i)) & 0xff);
  }
  return bytes;
}

void putFile(const std::string& path, const std::string& content, std::int64_t modified = 1) {
  // Replaces any file already at path. modified defaults to 1, long before the now of 10 days that
  // SetUp sets, so such a file counts as old.
  fake::state().files[path] = {content, modified, false};
}

bool hasFile(const std::string& path) { return fake::state().files.count(path) > 0; }

// The names in the cache folder.
std::vector<std::string> cacheFiles() {
  std::vector<std::string> names;
  // Only paths under kFolder plus a backslash count, which keeps C:\App and C:\jdk files out of
  // the lists the tests compare.
  const std::string prefix = std::string(kFolder) + "\\";
  for (const auto& [path, file] : fake::state().files) {
    if (path.compare(0, prefix.size(), prefix) == 0) {
      // The names keep the order the fake's files come in; the expected lists in the tests are
      // written in, or sorted to, that order.
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

// A start of tool.exe on a JDK 17 in C:\jdk with C:\App\app.jar, up to the
// moment the VM would be created.
class ClassDataArchiveTest : public testing::Test {
public:
  void SetUp() override {
    // Looping tests call SetUp() again for each case, so this must reset the fake and every field
    // a case may change.
    fake::reset();
    fake::state().now = 10 * kDay;
    // Turns the step on; any other value leaves it off, as
    // WithoutTheKeyNothingChangesNotEvenTheTrace shows.
    fake::setIni(kIni, kRuntimeSection, "Class Data Archive", "auto");
    // The release file gives the runtime version 17.0.2; a test that erases it makes the step fall
    // back to registeredVersion.
    putFile("C:\\jdk\\release", "IMPLEMENTOR=\"X\"\nJAVA_VERSION=\"17.0.2\"\n");
    putFile(kLibrary, "library");
    putFile(kJava, "java");
    putFile("C:\\jdk\\lib\\modules", "modules");
    putFile("C:\\App\\app.jar", "jar");
    options = {kClassPath, "-Xmx512m"};
    library = kLibrary;
    registeredVersion.clear();
    mainClass = "app/Main";
  }

  // Runs the archive step of a new start; its context stays for finish().
  std::vector<std::string> prepare() {
    // A fresh context on each call: the plan of the previous prepare() is dropped, and finish()
    // and plan() work on this one.
    context = std::make_unique<LauncherContext>();
    readStartSettings(context->settings);
    readSettings(context->settings);
    context->runtime.jvmLibraryPath = library;
    context->program.vmOptions = options;
    context->runtime.registeredVersion = registeredVersion;
    context->program.mainClass = mainClass;
    // Makes the step explain its decisions on stderr, which the tests search for their reasons.
    context->settings.traceDecisions = true;
    // The entries of the class path the VM gets: of several options, the
    // last one counts.
    const std::string prefix = "-Djava.class.path=";
    // Stays empty when no option names a class path; the step then gets null and traces "no class
    // path".
    std::optional<std::vector<std::string>> entries;
    for (const std::string& option : context->program.vmOptions) {
      if (option.starts_with(prefix)) {
        // With two class path options the later one overwrites the entries of the earlier, as the
        // VM would take it.
        entries = classPathEntries(option.substr(prefix.size()));
      }
    }
    // Capture starts after the settings are read, so trace holds only what the archive step
    // prints.
    testing::internal::CaptureStderr();
    const ArchiveStart start{context->settings.classDataArchive,
                             context->settings.executablePath,
                             library,
                             registeredVersion,
                             context->settings.productName,
                             context->settings.productCode,
                             mainClass,
                             true};
    // The step edits vmOptions in place; the copy returned below is what the VM would be started
    // with.
    prepareClassDataArchive(context->classDataArchive, start, entries ? &*entries : nullptr,
                            context->program.vmOptions);
    trace = testing::internal::GetCapturedStderr();
    return context->program.vmOptions;
  }

  // vmRan false stands for a VM that never ran; finish then starts no dump, as
  // OnlyOneDumpAtOnceAndNoneForAVmThatNeverRan checks.
  void finish(bool vmRan = true) {
    testing::internal::CaptureStderr();
    finishClassDataArchive(context->classDataArchive, vmRan);
    trace = testing::internal::GetCapturedStderr();
  }

  const ClassDataArchivePlan& plan() const { return context->classDataArchive; }
  std::string inFolder(const std::string& suffix) const {
    // For stem S, inFolder(".lock") gives kFolder\S.lock; stem comes from the plan, so this needs
    // a prepare() first.
    return std::string(kFolder) + "\\" + plan().stem + suffix;
  }

  // The VM records the class list, the program ends, and the background
  // process writes `bytes` and ends.
  void recordAndDump(const std::string& bytes, std::int64_t modified = 10 * kDay) {
    prepare();
    putFile(plan().classListPath, "app/Main\n");
    finish();
    // Ends the dump that finish() just started: while its lock is held elsewhere, starts go
    // without the archive and record nothing.
    fake::state().locksHeldElsewhere.clear();
    // An empty bytes leaves no .dump at all, like a dump that wrote nothing.
    if (!bytes.empty()) {
      putFile(inFolder(".dump"), bytes, modified);
    }
  }

  // A start that records and dumps a whole archive, and the start after
  // that takes it into place; the archive's path.
  std::string createArchive(std::size_t size = 4096) {
    recordAndDump(archiveBytes(kMagic, size));
    // This second start finds the finished .dump and takes it into place, which gives the name
    // built below.
    prepare();
    finish();
    // With the default size: stem-4096-864000000000000.jsa.
    return inFolder("-" + std::to_string(size) + "-" + std::to_string(10 * kDay) + ".jsa");
  }

  void checkAbnormalEnd();

  // The step appends its options after the program's, so expected lists are the options followed
  // by extra.
  std::vector<std::string> with(std::vector<std::string> extra) const {
    std::vector<std::string> all = options;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  std::string library = kLibrary;
  std::vector<std::string> options;
  // The version the registration gives; used when the runtime has no release file.
  std::string registeredVersion;
  std::string mainClass = "app/Main";
  std::unique_ptr<LauncherContext> context;
  // Replaced by each prepare() and finish(), so a check sees only the last call's output.
  std::string trace;
};

TEST(ClassDataArchiveRules, FeatureReleaseOfVersionTexts) {
  const std::pair<const char*, int> cases[] = {
      {"17.0.2", 17}, {"1.8.0_202", 8}, {"25", 25}, {"25-ea", 25}, {"21.0.1+12", 21},
      {"1.7", 7},     {"13", 13},       {"", 0},    {"abc", 0},    {"1234567", 0},
  };
  for (const auto& [text, expected] : cases) {
    // Old "1.x" texts give x, so 1.8.0_202 gives 8; others give their leading number; empty,
    // non-numeric and the seven-digit text give 0.
    EXPECT_EQ(featureRelease(text), expected) << text;
  }
  // 13 is the first feature release that gets an archive; 12 and below get none.
  EXPECT_EQ(archiveKindFor(12), ArchiveKind::None);
  EXPECT_EQ(archiveKindFor(13), ArchiveKind::StaticArchive);
  EXPECT_EQ(archiveKindFor(25), ArchiveKind::StaticArchive);
}

TEST(ClassDataArchiveRules, ParametersThatManageSharingThemselves) {
  for (const char* option :
       {"-Xshare:off", "-Xshare:on", "-XX:SharedArchiveFile=a.jsa", "-XX:ArchiveClassesAtExit=a",
        "-XX:+AutoCreateSharedArchive", "-XX:-UseSharedSpaces", "-XX:AOTCache=a.aot",
        "-XX:AOTMode=off", "-XX:+AOTClassLinking", "-XX:DumpLoadedClassList=list"}) {
    // The listed option comes back ahead of the -Xshare:auto after it.
    EXPECT_EQ(sharingOption({"-Xmx1g", option, "-Xshare:auto"}), option);
  }
  // "-Dshare=-Xshare:off" only holds the text and "-XX:Shared" is no whole option name, so neither
  // counts and the result is empty.
  EXPECT_EQ(sharingOption({"-Xmx1g", "-XX:+UseG1GC", "-Dshare=-Xshare:off", "-XX:Shared"}), "");
}

TEST_F(ClassDataArchiveTest, FirstStartRecordsClassesAndABackgroundProcessDumpsTheArchive) {
  const std::vector<std::string> first = prepare();
  const std::string list = plan().classListPath;
  const std::string log = inFolder(".4242.log");
  // The first start adds three options: the list to record, cds logging off on the console, and
  // warnings plus info to a log of this start's own; 4242 is the number this start's files carry.
  EXPECT_EQ(first, with({"-XX:DumpLoadedClassList=" + list, "-Xlog:cds*=off",
                         "-Xlog:cds*=warning,cds=info:file=\"" + log + "\"::filecount=0"}));
  EXPECT_EQ(list, inFolder(".4242.classlist"));
  // The list exists before the VM starts, which is how the step learns that the folder can be
  // written.
  EXPECT_TRUE(hasFile(list)) << "made before the VM, to prove the folder writable";

  putFile(list, "app/Main\n");
  putFile(log, "[info][cds] a line\n");
  // finish copies the VM's log into the trace, prefixed, and deletes it.
  finish();
  EXPECT_NE(trace.find("class data archive: the VM said: [info][cds] a line\n"), std::string::npos)
      << trace;
  EXPECT_FALSE(hasFile(log));
  const std::vector<std::vector<std::string>> starts = fake::state().backgroundStarts;
  ASSERT_EQ(starts.size(), 1U);
  // The dump gets the java command, the options that decide the archive (-Xmx512m but not the
  // class path option), the list under its shared name, .dump as its output, the class path by
  // -cp, and its own log path last.
  EXPECT_EQ(starts[0],
            (std::vector<std::string>{kJava, "-Xmx512m", "-Xshare:dump",
                                      "-XX:SharedClassListFile=" + inFolder(".classlist"),
                                      "-XX:SharedArchiveFile=" + inFolder(".dump"), "-cp",
                                      "C:\\App\\app.jar", inFolder(".dump.log")}));
  EXPECT_TRUE(hasFile(inFolder(".classlist")));
  // The dump holds .lock; the fake shows this as a lock held by another process.
  EXPECT_EQ(fake::state().locksHeldElsewhere, std::set<std::string>{inFolder(".lock")});

  // While the dump runs, starts go without the archive and record nothing.
  EXPECT_EQ(prepare(), options);
  EXPECT_NE(trace.find("a background process is writing the archive: off this time"),
            std::string::npos);
  finish();

  // The dump ends: its lock is free and it has written a whole archive dated day 10.
  fake::state().locksHeldElsewhere.clear();
  putFile(inFolder(".dump"), archiveBytes(kMagic, 4096), 10 * kDay);
  putFile(inFolder(".dump.log"), "");
  const std::vector<std::string> next = prepare();
  const std::string archive = inFolder("-4096-" + std::to_string(10 * kDay) + ".jsa");
  // The archive is named after its size and time, and -Xshare:auto lets the VM go on without it
  // when it cannot map the file.
  EXPECT_EQ(next, with({"-XX:SharedArchiveFile=" + archive, "-Xshare:auto", "-Xlog:cds*=off",
                        "-Xlog:cds*=warning,cds=info:file=\"" + log + "\"::filecount=0"}));
  EXPECT_NE(trace.find("created " + archive), std::string::npos) << trace;
  EXPECT_NE(trace.find("using " + archive), std::string::npos) << trace;
  EXPECT_FALSE(hasFile(inFolder(".classlist")));
  EXPECT_FALSE(hasFile(inFolder(".dump.log")));
  // A marker held for the time the VM runs; a marker whose lock is free later shows a start that
  // ended abnormally.
  EXPECT_TRUE(fake::state().locksHeld.count(inFolder(".4242.running")) > 0);
  finish();
  EXPECT_TRUE(fake::state().locksHeld.empty());
  // The list, the dump and its log are gone: the archive, the dump lock and the last-use note
  // stay.
  std::vector<std::string> expected{plan().stem + "-4096-" + std::to_string(10 * kDay) + ".jsa",
                                    plan().stem + ".lock", plan().stem + ".used"};
  EXPECT_EQ(cacheFiles(), expected);
}

TEST_F(ClassDataArchiveTest, JdkTwentyFiveLinksClassesAndIsQuietUnderBothTags) {
  // Without a release file the version comes from the registration, which the trace names.
  fake::state().files.erase("C:\\jdk\\release");
  registeredVersion = "25";
  const std::vector<std::string> first = prepare();
  EXPECT_NE(trace.find("is version 25 (its registration)"), std::string::npos) << trace;
  // From 25 on, the console log option turns off both the cds and the aot tags.
  EXPECT_EQ(first[3], "-Xlog:cds*=off,aot*=off");
  putFile(plan().classListPath, "app/Main\n");
  finish();
  ASSERT_EQ(fake::state().backgroundStarts.size(), 1U);
  const std::vector<std::string>& command = fake::state().backgroundStarts[0];
  // The dump for 25 also links classes ahead of time.
  EXPECT_NE(std::find(command.begin(), command.end(), "-XX:+AOTClassLinking"), command.end());
}

TEST_F(ClassDataArchiveTest, WithoutTheKeyNothingChangesNotEvenTheTrace) {
  for (const char* value : {"", "yes", "on"}) {
    // SetUp() again so that each value starts from a fresh fake.
    SetUp();
    fake::setIni(kIni, kRuntimeSection, "Class Data Archive", value);
    EXPECT_EQ(prepare(), options) << value;
    // An empty value prints nothing; any other word but "auto" is named in the trace.
    EXPECT_EQ(trace, *value == '\0' ? ""
                                    : "class data archive: \"" + std::string(value) +
                                          "\" is not \"auto\": off\n");
    EXPECT_TRUE(cacheFiles().empty());
    // Off means no folder is made at all.
    EXPECT_TRUE(fake::state().createdDirectories.empty()) << value;
  }
  // "Auto" works, so the word is compared without regard to case.
  fake::setIni(kIni, kRuntimeSection, "Class Data Archive", "Auto");
  EXPECT_NE(prepare(), options) << "the word is taken in any case";
}

TEST_F(ClassDataArchiveTest, EveryReasonToGoWithoutAnArchiveIsTraced) {
  struct Case {
    const char* reason;
    std::function<void(ClassDataArchiveTest&)> arrange;
  };
  const Case cases[] = {
      {"archives need Java 13 or later",
       [](auto&) { putFile("C:\\jdk\\release", "JAVA_VERSION=\"11.0.2\"\n"); }},
      {"has no known version", [](auto&) { fake::state().files.erase("C:\\jdk\\release"); }},
      {"\"C:\\App\\classes\" is a folder",
       [](auto& test) {
         fake::state().files["C:\\App\\classes"].folder = true;
         test.options[0] = kClassPath + ";C:\\App\\classes";
       }},
      {"\"\" stands for the current folder",
       [](auto& test) { test.options[0] = kClassPath + ";"; }},
      {"\"C:\\App\\gone.jar\" cannot be found",
       [](auto& test) { test.options[0] = "-Djava.class.path=C:\\App\\gone.jar"; }},
      {"no class path", [](auto& test) { test.options = {"-Xmx512m"}; }},
      {"-Xshare:off manages class data sharing itself",
       [](auto& test) { test.options.push_back("-Xshare:off"); }},
      {"no java command", [](auto&) { fake::state().files.erase(kJava); }},
      {"no per-user cache folder", [](auto&) { fake::state().cacheBase.clear(); }},
      {"C:\\Users\\u\\AppData\\Local belongs to another user",
       [](auto&) {
         fake::state().untrusted["C:\\Users\\u\\AppData\\Local"] =
             "C:\\Users\\u\\AppData\\Local belongs to another user";
       }},
      {"cannot write", [](auto&) { fake::state().refuseNewFiles = true; }},
  };
  // Each case changes one thing from the working setup of SetUp and must leave the options as they
  // were, with its reason in the trace.
  for (const Case& c : cases) {
    SetUp();
    c.arrange(*this);
    EXPECT_EQ(prepare(), options) << c.reason;
    EXPECT_NE(trace.find(c.reason), std::string::npos) << trace;
    EXPECT_NE(trace.find(": off\n"), std::string::npos) << trace;
    finish();
    EXPECT_TRUE(fake::state().backgroundStarts.empty()) << c.reason;
    // A lock file may stay behind, but no list, dump or archive.
    for (const std::string& name : cacheFiles()) {
      EXPECT_TRUE(name.ends_with(".lock")) << c.reason << ": " << name;
    }
  }
}

TEST_F(ClassDataArchiveTest, WhatTheArchiveNameDependsOn) {
  struct Case {
    const char* change;
    std::function<void(ClassDataArchiveTest&)> apply;
    // sameSlot: the slot prefix stays; sameName: the whole stem stays too.
    bool sameSlot;
    bool sameName;
  };
  const Case cases[] = {
      {"the jar is modified", [](auto&) { putFile("C:\\App\\app.jar", "jar", 2); }, true, false},
      {"the jar grows", [](auto&) { putFile("C:\\App\\app.jar", "jar2"); }, true, false},
      {"a VM parameter is added", [](auto& test) { test.options.push_back("-Dx=1"); }, true, false},
      {"another main class", [](auto& test) { test.mainClass = "app/Other"; }, true, false},
      {"the VM library is replaced", [](auto&) { putFile(kLibrary, "library", 3); }, true, false},
      {"the runtime's modules change",
       [](auto&) { putFile("C:\\jdk\\lib\\modules", "modules", 3); }, true, false},
      {"another library path",
       [](auto& test) { test.options.insert(test.options.begin(), "-Djava.library.path=C:\\x"); },
       true, true},
      {"another current folder", [](auto&) { fake::state().currentDirectory = "D:\\"; }, true,
       true},
      {"another runtime home",
       [](auto& test) {
         test.library = "C:\\jdk2\\bin\\server\\jvm.dll";
         putFile(test.library, "library");
         putFile("C:\\jdk2\\bin\\java.exe", "java");
         putFile("C:\\jdk2\\release", "JAVA_VERSION=\"17.0.2\"\n");
       },
       false, false},
  };
  // finish(false) between the two prepares, so no dump is started that the second start would
  // find.
  for (const Case& c : cases) {
    SetUp();
    prepare();
    const std::string slot = plan().slotPrefix;
    const std::string stem = plan().stem;
    finish(false);
    c.apply(*this);
    prepare();
    // Jar, options, main class, library and modules change only the stem within the slot; library
    // path and current folder change neither; another runtime home changes both.
    EXPECT_EQ(plan().slotPrefix == slot, c.sameSlot) << c.change;
    EXPECT_EQ(plan().stem == stem, c.sameName) << c.change;
  }

  // A relative class path names other files from another folder.
  SetUp();
  // A relative class path: the same text names another file once the current folder moves, so the
  // slot must change.
  putFile("app.jar", "jar");
  options[0] = "-Djava.class.path=app.jar";
  prepare();
  const std::string slot = plan().slotPrefix;
  finish(false);
  fake::state().currentDirectory = "D:\\";
  prepare();
  EXPECT_NE(plan().slotPrefix, slot) << trace;
}

// An archive that fails the trust rule may be another user's code: it is
// not used, and the start leaves it where it is for its owner to see.
TEST_F(ClassDataArchiveTest, AnArchiveThatFailsTheTrustRuleIsNeitherUsedNorReplaced) {
  const std::string archive = createArchive();
  // The fake's untrusted map makes the check fail for this path with this reason.
  fake::state().untrusted[archive] = archive + " is a link";
  EXPECT_EQ(prepare(), options);
  EXPECT_NE(trace.find(archive + " is not used: " + archive + " is a link: off"), std::string::npos)
      << trace;
  finish();
  EXPECT_TRUE(hasFile(archive));
  // The single background start is the dump createArchive made; no new dump replaces the archive.
  EXPECT_TRUE(fake::state().backgroundStarts.size() == 1U);
}

// The name records the size and the time of the file the dump wrote: a
// file changed in any of them, or without its header, is not mapped.
TEST_F(ClassDataArchiveTest, AnArchiveThatIsNotTheFileTheDumpWroteIsRemovedAndMadeAgain) {
  // Each damage breaks one thing the name or header records: the size, the time, the magic number.
  const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
      {"truncated",
       [](const std::string& path) { putFile(path, archiveBytes(kMagic, 1000), 10 * kDay); }},
      {"written into",
       [](const std::string& path) { putFile(path, archiveBytes(kMagic, 4096), 11 * kDay); }},
      {"headless",
       [](const std::string& path) { putFile(path, std::string(4096, 'x'), 10 * kDay); }},
  };
  for (const auto& [damage, apply] : damages) {
    SetUp();
    const std::string archive = createArchive();
    apply(archive);
    const std::vector<std::string> next = prepare();
    // The options hold two entries, so next[2] is the first one the step adds: this start records
    // again.
    EXPECT_EQ(next[2], "-XX:DumpLoadedClassList=" + plan().classListPath) << damage;
    EXPECT_NE(trace.find(archive + " is not the file the dump wrote"), std::string::npos) << trace;
    // The damaged archive is deleted, unlike the untrusted one above.
    EXPECT_FALSE(hasFile(archive)) << damage;
  }
}

// A start that used the archive and ended without its teardown and without
// the process's exit handlers (a crash in the VM, a kill) left its marker,
// whose lock is free: the archive may be what crashed it.
// Also on a runtime whose version holds a dash, which once made the marker's
// name look like another archive's.
TEST_F(ClassDataArchiveTest, AnArchiveWhoseLastUseEndedAbnormallyIsRemovedForGood) {
  // Versions with dashes go into the names too, so the marker's name must still be told apart from
  // an archive's.
  for (const char* version : {"17.0.2", "17-ea", "17-ea-1.x"}) {
    SetUp();
    putFile("C:\\jdk\\release", std::string("JAVA_VERSION=\"") + version + "\"\n");
    SCOPED_TRACE(version);
    checkAbnormalEnd();
  }
}

void ClassDataArchiveTest::checkAbnormalEnd() {
  const std::string archive = createArchive();
  // A marker of start 77 with its lock free: that start ended without its teardown, and its log
  // holds its last words.
  putFile(inFolder(".77.running"), "");
  putFile(inFolder(".77.log"), "[warning][cds] last words\n");
  putFile(inFolder(".78.running"), "");
  // Start 78 still runs: its marker holds a lock, so it must stay.
  fake::state().locksHeldElsewhere.insert(inFolder(".78.running"));  // still running
  EXPECT_EQ(prepare(), options);
  EXPECT_NE(trace.find("the VM said before it ended: [warning][cds] last words"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("did not end normally"), std::string::npos) << trace;
  EXPECT_FALSE(hasFile(archive));
  EXPECT_FALSE(hasFile(inFolder(".77.running")));
  EXPECT_TRUE(hasFile(inFolder(".78.running")));
  // The note that blocks this class path and runtime from a new archive.
  EXPECT_TRUE(hasFile(inFolder(".failed")));
  finish();
  EXPECT_EQ(prepare(), options) << "never made again for this class path and runtime";
  EXPECT_NE(trace.find("to try again: off"), std::string::npos) << trace;
}

// A dump that the runtime ended with an error of the program's is not
// tried again; one that was stopped from outside or could not write is,
// up to three attempts. The start that gives up tells the user, once.
TEST_F(ClassDataArchiveTest, AFailedDumpIsTriedAgainOnlyWhenTheProgramIsNotAtFault) {
  struct Case {
    const char* name;
    const char* log;
    // Headless cases put such a file back each round, the way a dump that could not write leaves
    // it.
    bool headless;  // the dump left a file without the archive's header
    // The attempt on which the step gives up: 1 for an error of the program's, 3 when the cause is
    // outside.
    int attempts;
    std::string told;
  };
  const Case cases[] = {
      {"an agent the dump refuses",
       "Error occurred during CDS dumping\nCDS dumping does not support native JVMTI agent, "
       "name: jdwp\n",
       false, 1,
       "the Java runtime could not write it (\"CDS dumping does not support native JVMTI agent, "
       "name: jdwp\")"},
      {"a full disk",
       "[0.541s][error][cds] An error has occurred while writing the shared archive file.\n"
       "[0.541s][error][cds] Unable to write to shared archive.\n"
       "Error occurred during initialization of VM\nUnable to use shared archive.\n",
       true, 3, "the Java runtime could not write it (\"Unable to write to shared archive.\")"},
      {"stopped by a logout", "[warning][cds] Skipping app/Old: Old class version\n", false, 3,
       "writing it was stopped 3 times before it was done"},
  };
  const std::string off = "The class-data archive, which makes this program start faster, is off";
  for (const Case& c : cases) {
    SetUp();
    // The first dump has ended; from here each round gives its log to the next start.
    recordAndDump(c.headless ? std::string(4096, 'x') : std::string());
    std::vector<std::string> last;
    for (int attempt = 1;; ++attempt) {
      putFile(inFolder(".dump.log"), c.log);
      last = prepare();
      // The last attempt's start gives up; the checks below the loop look at it.
      if (attempt == c.attempts) {
        break;
      }
      // Before giving up, each start reports the attempt number and records again.
      EXPECT_NE(trace.find("for a reason outside the program (attempt " + std::to_string(attempt) +
                           " of 3): this start records the classes again"),
                std::string::npos)
          << c.name << ": " << trace;
      EXPECT_EQ(trace.find(off), std::string::npos) << c.name;
      EXPECT_FALSE(hasFile(inFolder(".failed"))) << c.name;
      ASSERT_FALSE(plan().classListPath.empty()) << c.name << ": records again";
      putFile(plan().classListPath, "app/Main\n");
      finish();
      fake::state().locksHeldElsewhere.clear();
      // Restores the headless file the next round's dump would leave.
      if (c.headless) {
        putFile(inFolder(".dump"), std::string(4096, 'x'));
      }
    }
    EXPECT_EQ(last, options) << c.name;
    // The message names the cause: the VM's error line, or how often writing was stopped.
    EXPECT_NE(trace.find(off + " for 30 days: " + c.told + ". To try again sooner, remove " +
                         inFolder(".failed") + ".\n"),
              std::string::npos)
        << c.name << ": " << trace;
    EXPECT_TRUE(hasFile(inFolder(".failed"))) << c.name;
    // Giving up clears the retry work; only the .failed note stays.
    for (const char* gone : {".dump", ".dump.log", ".classlist", ".retry"}) {
      EXPECT_FALSE(hasFile(inFolder(gone))) << c.name << ": " << gone;
    }
    finish();
    EXPECT_EQ(prepare(), options) << c.name;
    EXPECT_NE(trace.find("to try again: off"), std::string::npos) << trace;
    // The start after the one that gave up finds the note and stays quiet for the user.
    EXPECT_EQ(trace.find(off), std::string::npos) << c.name << ": told once";
  }

  // A new jar is a new attempt, and its archive clears the old note away.
  putFile("C:\\App\\app.jar", "new jar");
  createArchive();
  EXPECT_EQ(cacheFiles().size(), 3U) << "the archive, its lock and its last use";
}

// A parameter that changes from start to start makes a new archive each
// time; what the earlier ones left unfinished goes when the next records,
// unless its dump is still at work.
TEST_F(ClassDataArchiveTest, ParametersThatChangeEveryStartDoNotFillTheCache) {
  std::vector<std::string> stems;
  for (int n = 1; n <= 5; ++n) {
    // The changing -Dh1.n gives each start a new stem.
    options = {kClassPath, "-Dh1.n=" + std::to_string(n)};
    // On the fifth start the fourth dump's lock is still held, so its files must stay.
    if (n == 5) {
      fake::state().locksHeldElsewhere.insert(std::string(kFolder) + "\\" + stems.back() + ".lock");
    }
    prepare();
    stems.push_back(plan().stem);
    putFile(plan().classListPath, "app/Main\n");
    finish();
    putFile(inFolder(".dump"), archiveBytes(kMagic, 4096));
    // The dumps of starts 1 to 3 end without being taken into place; a later recording start
    // clears them.
    if (n < 4) {
      fake::state().locksHeldElsewhere.clear();
    }
  }
  std::set<std::string> left;
  for (const std::string& name : cacheFiles()) {
    for (const std::string& stem : stems) {
      if (name.starts_with(stem)) {
        left.insert(stem);
      }
    }
  }
  // Of the five attempts only the last and the one whose dump is at work keep files.
  EXPECT_EQ(left, (std::set<std::string>{stems[3], stems[4]}))
      << "the last attempt and the one whose dump is at work";
  EXPECT_TRUE(hasFile(std::string(kFolder) + "\\" + stems[3] + ".dump"));
}

TEST(ClassDataArchiveRules, TheDumpGetsOnlyWhatDecidesTheArchive) {
  const std::vector<std::string> kept{"--module-path=mods",
                                      "--add-modules=java.sql",
                                      "--add-opens=java.base/java.lang=ALL-UNNAMED",
                                      "--enable-preview",
                                      "-Djdk.module.main=app",
                                      "-Djava.system.class.loader=app.Loader",
                                      "-Xbootclasspath/a:extra.jar",
                                      "-Xmx6g",
                                      "-XX:MaxHeapSize=6g",
                                      "-XX:-UseCompressedOops",
                                      "-XX:+UseCompactObjectHeaders",
                                      "-XX:+UseParallelGC",
                                      "-XX:+UnlockExperimentalVMOptions",
                                      "-XX:-BytecodeVerificationRemote"};
  // Dropped: heap start size and pre-touch, logging, agents, plain -D properties, stack size, the
  // class path and names that only begin like a kept option, such as -XX:MaxHeapSizeX.
  const std::vector<std::string> left{"-Xms6g",
                                      "-XX:+AlwaysPreTouch",
                                      "-Xlog:gc:file=gc.log",
                                      "-agentlib:jdwp=transport=dt_socket,server=y,address=0",
                                      "-javaagent:agent.jar",
                                      "-Dh1.n=5",
                                      "-Xss4m",
                                      "-XX:+HeapDumpOnOutOfMemoryError",
                                      "-XX:InitialHeapSize=6g",
                                      "-XX:MaxHeapSizeX=1",
                                      "-Djava.class.path=app.jar",
                                      "-verbose:class"};
  std::vector<std::string> all;
  // Interleaves the two lists, so the check also shows that kept options come back in their own
  // order.
  for (std::size_t i = 0; i < std::max(kept.size(), left.size()); ++i) {
    if (i < left.size()) {
      all.push_back(left[i]);
    }
    if (i < kept.size()) {
      all.push_back(kept[i]);
    }
  }
  EXPECT_EQ(dumpOptions(all), kept);
}

TEST_F(ClassDataArchiveTest, OnlyOneDumpAtOnceAndNoneForAVmThatNeverRan) {
  // Two first starts at once: the one that ends second finds the dump of
  // the first at work, and its list goes.
  prepare();
  putFile(plan().classListPath, "app/Main\n");
  // Another start's dump holds the lock: this finish starts none and drops its list.
  fake::state().locksHeldElsewhere.insert(inFolder(".lock"));
  finish();
  EXPECT_TRUE(fake::state().backgroundStarts.empty());
  EXPECT_FALSE(hasFile(inFolder(".4242.classlist")));

  fake::state().locksHeldElsewhere.clear();
  prepare();
  // A VM that never ran leaves a list that proves nothing, so it goes too.
  finish(false);
  EXPECT_TRUE(fake::state().backgroundStarts.empty());
  EXPECT_FALSE(hasFile(inFolder(".4242.classlist")));

  prepare();
  putFile(plan().classListPath, "app/Main\n");
  // When the dump cannot be started, the start writes the .failed note and drops the list.
  fake::state().refuseBackground = true;
  finish();
  EXPECT_NE(trace.find("cannot start " + std::string(kJava)), std::string::npos) << trace;
  EXPECT_TRUE(hasFile(inFolder(".failed")));
  EXPECT_FALSE(hasFile(inFolder(".classlist")));
}

TEST_F(ClassDataArchiveTest, ArchivesUnusedForAMonthGoAndTheTraceSaysWhatTheFolderHolds) {
  const std::string archive = createArchive();
  const std::string folder = std::string(kFolder) + "\\";
  const std::string old = "tool-00000000-17.0.1-0123456789abcdef";
  putFile(folder + old + "-10-1.jsa", "0123456789", 1);
  // Last used 31 days ago: past the 30-day limit, so all files of this stem go.
  putFile(folder + old + ".used", "", fake::state().now - 31 * kDay);
  putFile(folder + old + ".lock", "", 1);
  // Used 29 days ago: within the limit, so the archive stays.
  putFile(inFolder(".used"), "", fake::state().now - 29 * kDay);
  prepare();
  EXPECT_NE(trace.find("removed the files of " + old + ", unused for 30 days"), std::string::npos)
      << trace;
  // The reported size counts what is left, so the removed 10-byte archive is not in it.
  EXPECT_NE(trace.find("holds 4096 bytes"), std::string::npos) << trace;
  EXPECT_FALSE(hasFile(folder + old + "-10-1.jsa"));
  EXPECT_FALSE(hasFile(folder + old + ".lock"));
  EXPECT_TRUE(hasFile(archive));
}

// A product name of "." or ".." names no folder of its own: the archive
// goes where the executable's name puts it, never into the cache base that
// other programs share. Whatever shares a folder with the archives, the
// cleanup removes only the names the launcher makes.
TEST_F(ClassDataArchiveTest, TheCleanupRemovesOnlyTheLaunchersOwnFiles) {
  for (const char* productName : {".", ".."}) {
    SetUp();
    fake::setIni(kIni, kProductSection, "Product Name", productName);
    prepare();
    // "." and ".." name no folder of their own; the archives stay in kFolder, as for the
    // executable's name.
    EXPECT_EQ(plan().folder, kFolder) << productName;
  }
  SetUp();
  const std::string folder = std::string(kFolder) + "\\";
  const std::int64_t longAgo = fake::state().now - 40 * kDay;
  // Each name is like the launcher's but differs in one way: another program's name, no stem form,
  // a field that is not hex, upper-case hex.
  const std::vector<std::string> foreign{"other.used",
                                         "other-data",
                                         "other.db",
                                         "other.failed",
                                         "notes-00000000-x-0123456789abcdef.txt",
                                         "x-nothex00-17.0.1-0123456789abcdef.used",
                                         "tool-00000000-17.0.1-0123456789ABCDEF.used"};
  for (const std::string& name : foreign) {
    putFile(folder + name, "x", longAgo);
  }
  const std::string old = "tool-00000000-17.0.1-0123456789abcdef";
  // Files of one old stem that match the launcher's names and are all 40 days old.
  for (const std::string& name :
       {old + ".used", old + ".lock", old + ".12.classlist", old + "-10-1.jsa"}) {
    putFile(folder + name, "x", longAgo);
  }
  prepare();
  for (const std::string& name : foreign) {
    EXPECT_TRUE(hasFile(folder + name)) << name;
  }
  EXPECT_NE(trace.find("removed the files of " + old + ", unused for 30 days"), std::string::npos)
      << trace;
  for (const std::string& name :
       {old + ".used", old + ".lock", old + ".12.classlist", old + "-10-1.jsa"}) {
    EXPECT_FALSE(hasFile(folder + name)) << name;
  }
}

TEST_F(ClassDataArchiveTest, PublishingClearsTheSlotsOlderFilesOnly) {
  const std::string folder = std::string(kFolder) + "\\";
  prepare();
  const std::string slot = plan().slotPrefix;
  finish(false);
  // Same slot, other stem, dated 1: an older archive, its failure note and a list whose start is
  // gone.
  const std::string older = slot + "17.0.1-0123456789abcdef-10-1.jsa";
  const std::string note = slot + "17.0.1-0123456789abcdef.failed";
  const std::string stale = slot + "17.0.1-0123456789abcdef.77.classlist";
  // A list of the same slot dated at the dump's own time, kept as the list of a start still
  // running.
  const std::string running = slot + "17.0.2-fedcba9876543210.78.classlist";
  const std::string otherSlot = "tool-00000000-17.0.2-0123456789abcdef-10-1.jsa";
  // Another start that published after this one.
  const std::string newer = slot + "17.0.2-fedcba9876543210-10-1.jsa";
  for (const std::string& name : {older, note, stale, otherSlot}) {
    putFile(folder + name, "x", 1);
  }
  putFile(folder + running, "x", 10 * kDay);
  // Dated after this start's dump, so publishing must not remove it.
  putFile(folder + newer, "x", 10 * kDay + 1);
  const std::string archive = createArchive();
  std::vector<std::string> expected{archive.substr(folder.size()),
                                    plan().stem + ".lock",
                                    plan().stem + ".used",
                                    running,
                                    otherSlot,
                                    newer};
  // cacheFiles() gives names in sorted order, so the expected list is sorted to match.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cacheFiles(), expected);
}

}  // namespace
}  // namespace launcher
