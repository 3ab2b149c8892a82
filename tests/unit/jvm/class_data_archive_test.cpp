/*
 * Tests the launcher's class data archive step against a fake platform that plays a JDK 17 in
 * C:\jdk with C:\App\app.jar and the ini key set to auto. Each fixture test calls prepare() to run
 * prepareClassDataArchive and see which VM options and trace it yields. It then calls vmWrites()
 * to put down what the VM would have written, and finish() to run finishClassDataArchive and see
 * which files stay in the per-user cache folder. The order matters: vmWrites writes at the
 * temporary path that prepare chose, and finish reads the context that prepare left. The plain
 * tests cover version parsing, the choice of archive kind and the detection of options that manage
 * sharing themselves.
 */
#include "jvm/class_data_archive.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/keys.h"
#include "core/launcher_context.h"
#include "fakes/fake_platform.h"
#include "jvm/class_path.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";
const char* const kLibrary = "C:\\jdk\\bin\\server\\jvm.dll";
const char* const kFolder = "C:\\Users\\u\\AppData\\Local\\tool";
const std::string kClassPath = "-Djava.class.path=C:\\App\\app.jar";
constexpr std::uint32_t kDynamicMagic = 0xf00baba8U;
constexpr std::uint32_t kAotMagic = 0xf00baba2U;
// 24*60*60*10^9 is 86,400,000,000,000, a day in nanoseconds. So the default time of 10 * kDay in
// vmWrites is far later than the time 1 that putFile gives by default.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000000000;

// What a VM writes: the magic number in little-endian order, then the rest.
std::string archiveBytes(std::uint32_t magic, std::size_t size) {
  // For size 8 and a magic of 0x11223344 the bytes are 44 33 22 11 followed by four 'x'. The loop
  // writes four bytes, so size is expected to be at least 4.
  std::string bytes(size, 'x');
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((magic >> (8 * i)) & 0xff);
  }
  return bytes;
}

void putFile(const std::string& path, const std::string& content, std::int64_t modified = 1) {
  // This replaces any earlier entry for the path, so calling it again with new content or a new
  // time is how the tests change a file.
  fake::state().files[path] = {content, modified, false};
}

bool hasFile(const std::string& path) { return fake::state().files.count(path) > 0; }

// The names in the cache folder.
std::vector<std::string> cacheFiles() {
  std::vector<std::string> names;
  // Only paths directly under kFolder plus a backslash count, and the names are returned without
  // that prefix. PublishingClearsTheSlotsOlderFilesOnly compares the result to a sorted list, so
  // it relies on the fake's files being visited in sorted order.
  const std::string prefix = std::string(kFolder) + "\\";
  for (const auto& [path, file] : fake::state().files) {
    if (path.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

// A start of tool.exe on a JDK 17 in C:\jdk with C:\App\app.jar, up to the
// moment the VM would be created.
class ClassDataArchiveTest : public testing::Test {
public:
  // Loops over cases call SetUp again, so each case starts from this state. The release file gives
  // version 17.0.2, and classes.jsa is the base archive that one of the off cases removes.
  void SetUp() override {
    fake::reset();
    fake::setIni(kIni, kRuntimeSection, "Class Data Archive", "auto");
    putFile("C:\\jdk\\release", "IMPLEMENTOR=\"X\"\nJAVA_VERSION=\"17.0.2\"\n");
    putFile(kLibrary, "library");
    putFile("C:\\jdk\\bin\\server\\classes.jsa", "base");
    putFile("C:\\jdk\\lib\\modules", "modules");
    putFile("C:\\App\\app.jar", "jar");
    // There are two options, so a first start that creates an archive ends with three.
    options = {kClassPath, "-Xmx512m"};
    library = kLibrary;
    registeredVersion.clear();
    mainClass = "app/Main";
  }

  // Runs the archive step of a new start; its context stays for finish().
  std::vector<std::string> prepare() {
    // Each call makes a fresh context, so a second prepare() acts as a new start that sees only
    // the files left in the fake.
    context = std::make_unique<LauncherContext>();
    readStartSettings(*context);
    readSettings(*context);
    context->jvmLibraryPath = library;
    context->vmOptions = options;
    context->registeredVersion = registeredVersion;
    context->mainClass = mainClass;
    // With traceDecisions on, the step writes its reasons to stderr, which is captured into trace.
    context->traceDecisions = true;
    // The entries of the class path the VM gets: of several options, the
    // last one counts.
    const std::string prefix = "-Djava.class.path=";
    // If there are several class path options, the entries come from the last one. If there are
    // none, entries stays empty and a null pointer is passed, which the step traces as "no class
    // path".
    std::optional<std::vector<std::string>> entries;
    for (const std::string& option : context->vmOptions) {
      if (option.starts_with(prefix)) {
        entries = classPathEntries(option.substr(prefix.size()));
      }
    }
    testing::internal::CaptureStderr();
    prepareClassDataArchive(context->classDataArchive, archiveStartOf(*context),
                            entries ? &*entries : nullptr, context->vmOptions);
    trace = testing::internal::GetCapturedStderr();
    // The options after the step are returned, so comparing them with options shows whether the
    // start added anything.
    return context->vmOptions;
  }

  // The VM writes what the start asked for, then ends.
  void vmWrites(const std::string& bytes, std::int64_t modified = 10 * kDay) {
    // This writes at the plan's temporaryPath, so prepare() must have run first.
    putFile(context->classDataArchive.temporaryPath, bytes, modified);
  }

  void finish(bool vmRan = true) {
    testing::internal::CaptureStderr();
    // vmRan false stands for a VM that was never created. AVmThatWroteNoArchiveIsNotAskedAgain
    // shows that the temporary file is then removed and no .failed note is written.
    finishClassDataArchive(*context, vmRan);
    trace = testing::internal::GetCapturedStderr();
  }

  // A start that creates the archive and ends normally; the archive's path.
  std::string createArchive(std::size_t size = 4096) {
    prepare();
    vmWrites(archiveBytes(kDynamicMagic, size));
    finish();
    // The published name is the stem, a dash, the written size and .jsa. For size 4096 and stem S
    // it is kFolder\S-4096.jsa.
    return std::string(kFolder) + "\\" + context->classDataArchive.stem + "-" +
           std::to_string(size) + ".jsa";
  }

  // This gives the expected result of prepare() for a start that appends extra to the fixture's
  // options.
  std::vector<std::string> with(std::vector<std::string> extra) const {
    std::vector<std::string> all = options;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  std::string library = kLibrary;
  std::vector<std::string> options;
  std::string registeredVersion;
  std::string mainClass = "app/Main";
  std::unique_ptr<LauncherContext> context;
  std::string trace;
};

// A leading "1." selects the old numbering, so 1.8.0_202 gives 8, and suffixes after the number
// are ignored. Empty text, "abc" and "1234567" give 0. The kind is none below 13, a dynamic
// archive from 13 to 24, and an AOT cache from 25.
TEST(ClassDataArchiveRules, FeatureReleaseOfVersionTexts) {
  const std::pair<const char*, int> cases[] = {
      {"17.0.2", 17}, {"1.8.0_202", 8}, {"25", 25}, {"25-ea", 25}, {"21.0.1+12", 21},
      {"1.7", 7},     {"13", 13},       {"", 0},    {"abc", 0},    {"1234567", 0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(featureRelease(text), expected) << text;
  }
  EXPECT_EQ(archiveKindFor(12), ArchiveKind::None);
  EXPECT_EQ(archiveKindFor(13), ArchiveKind::DynamicArchive);
  EXPECT_EQ(archiveKindFor(24), ArchiveKind::DynamicArchive);
  EXPECT_EQ(archiveKindFor(25), ArchiveKind::AotCache);
}

TEST(ClassDataArchiveRules, ParametersThatManageSharingThemselves) {
  for (const char* option :
       {"-Xshare:off", "-Xshare:on", "-XX:SharedArchiveFile=a.jsa", "-XX:ArchiveClassesAtExit=a",
        "-XX:+AutoCreateSharedArchive", "-XX:-UseSharedSpaces", "-XX:AOTCache=a.aot",
        "-XX:AOTMode=off", "-XX:+AOTClassLinking", "-XX:DumpLoadedClassList=list"}) {
    // The option under test is returned even though -Xshare:auto follows it, so the first sharing
    // option in the list is the one named.
    EXPECT_EQ(sharingOption({"-Xmx1g", option, "-Xshare:auto"}), option);
  }
  // No option here is reported: a -D property whose value looks like -Xshare:off, a different -XX
  // option, and the bare prefix -XX:Shared.
  EXPECT_EQ(sharingOption({"-Xmx1g", "-XX:+UseG1GC", "-Dshare=-Xshare:off", "-XX:Shared"}), "");
}

TEST_F(ClassDataArchiveTest, FirstStartCreatesTheArchiveAndLaterStartsUseIt) {
  const std::vector<std::string> first = prepare();
  const ClassDataArchivePlan& plan = context->classDataArchive;
  // The two options from SetUp, with -XX:ArchiveClassesAtExit naming the temporary path appended
  // last.
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(first.back(), "-XX:ArchiveClassesAtExit=" + plan.temporaryPath);
  // The temporary name lies in the cache folder, starts with tool- and holds the runtime's version
  // 17.0.2.
  EXPECT_EQ(plan.temporaryPath.rfind(std::string(kFolder) + "\\tool-", 0), 0U);
  EXPECT_NE(plan.temporaryPath.find("-17.0.2-"), std::string::npos);
  EXPECT_TRUE(hasFile(plan.temporaryPath)) << "made before the VM, to prove the folder writable";
  // A start that will create an archive gets an exit hook, and the later start that only uses the
  // archive gets none.
  EXPECT_NE(plan.vmExitHook, nullptr);
  EXPECT_NE(trace.find("takes a dynamic archive"), std::string::npos) << trace;

  vmWrites(archiveBytes(kDynamicMagic, 4096));
  finish();
  const std::string archive = std::string(kFolder) + "\\" + plan.stem + "-4096.jsa";
  // Publishing renames the temporary file, so only the final archive is left.
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{plan.stem + "-4096.jsa"});
  EXPECT_EQ(trace, "class data archive: created " + archive + "\n");

  // The second start finds the archive and appends SharedArchiveFile with -Xshare:auto.
  EXPECT_EQ(prepare(), with({"-XX:SharedArchiveFile=" + archive, "-Xshare:auto"}));
  EXPECT_EQ(context->classDataArchive.vmExitHook, nullptr);
  EXPECT_NE(trace.find("using " + archive), std::string::npos) << trace;
  finish();
  EXPECT_TRUE(hasFile(archive));
}

TEST_F(ClassDataArchiveTest, JdkTwentyFiveGetsAnAotCacheAndTheRegisteredVersionCounts) {
  // Without a release file the version comes from registeredVersion, and 25 selects an AOT cache.
  // classes.jsa is also removed, yet the start still asks for a cache.
  fake::state().files.erase("C:\\jdk\\release");
  fake::state().files.erase("C:\\jdk\\bin\\server\\classes.jsa");
  registeredVersion = "25";
  const std::vector<std::string> first = prepare();
  EXPECT_EQ(first.back(), "-XX:AOTCacheOutput=" + context->classDataArchive.temporaryPath);
  EXPECT_NE(trace.find("is version 25 (its registration) and takes an AOT cache"),
            std::string::npos)
      << trace;
  vmWrites(archiveBytes(kAotMagic, 8192));
  finish();
  const std::string cache =
      std::string(kFolder) + "\\" + context->classDataArchive.stem + "-8192.aot";
  // A cache is used through -XX:AOTCache with -XX:AOTMode=auto, and its published name ends in
  // .aot.
  EXPECT_EQ(prepare(), with({"-XX:AOTCache=" + cache, "-XX:AOTMode=auto"}));
}

TEST_F(ClassDataArchiveTest, WithoutTheKeyNothingChangesNotEvenTheTrace) {
  // An empty value leaves even the trace empty, and any other word but auto is traced and turns
  // the step off. In neither case is a cache folder created.
  for (const char* value : {"", "yes", "on"}) {
    SetUp();
    fake::setIni(kIni, kRuntimeSection, "Class Data Archive", value);
    EXPECT_EQ(prepare(), options) << value;
    EXPECT_EQ(context->classDataArchive.vmExitHook, nullptr);
    EXPECT_EQ(trace, *value == '\0' ? ""
                                    : "class data archive: \"" + std::string(value) +
                                          "\" is not \"auto\": off\n");
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_TRUE(fake::state().createdDirectories.empty()) << value;
  }
  fake::setIni(kIni, kRuntimeSection, "Class Data Archive", "Auto");
  // "Auto" turns the step on too, so the value is compared without regard to case.
  EXPECT_NE(prepare(), options) << "the word is taken in any case";
}

// Each case breaks one input from SetUp. The start must then add nothing, set no hook, trace the
// case's reason followed by ": off", and leave the cache folder empty after finish.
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
         // A class path entry that is a folder keeps the step off.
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
      {"no base archive in C:\\jdk\\bin\\server",
       [](auto&) { fake::state().files.erase("C:\\jdk\\bin\\server\\classes.jsa"); }},
      {"no per-user cache folder", [](auto&) { fake::state().cacheBase.clear(); }},
      {"C:\\Users\\u\\AppData\\Local belongs to another user",
       [](auto&) {
         fake::state().untrusted["C:\\Users\\u\\AppData\\Local"] =
             "C:\\Users\\u\\AppData\\Local belongs to another user";
       }},
      {"cannot write", [](auto&) { fake::state().refuseNewFiles = true; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange(*this);
    EXPECT_EQ(prepare(), options) << c.reason;
    EXPECT_EQ(context->classDataArchive.vmExitHook, nullptr) << c.reason;
    EXPECT_NE(trace.find(c.reason), std::string::npos) << trace;
    EXPECT_NE(trace.find(": off\n"), std::string::npos) << trace;
    finish();
    EXPECT_TRUE(cacheFiles().empty()) << c.reason;
  }
}

// slotPrefix is the part of the name that older files of the same slot share, and stem is the
// whole name without the size. Only another runtime home changes the slot. The jar, the options,
// the main class, the VM library and the modules change only the stem, while the library path and
// the current folder change neither.
TEST_F(ClassDataArchiveTest, WhatTheArchiveNameDependsOn) {
  struct Case {
    const char* change;
    std::function<void(ClassDataArchiveTest&)> apply;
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
         putFile("C:\\jdk2\\bin\\server\\classes.jsa", "base");
         putFile("C:\\jdk2\\release", "JAVA_VERSION=\"17.0.2\"\n");
       },
       false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    prepare();
    const std::string slot = context->classDataArchive.slotPrefix;
    const std::string stem = context->classDataArchive.stem;
    // finish(false) drops the temporary file before the change is applied.
    finish(false);
    c.apply(*this);
    prepare();
    EXPECT_EQ(context->classDataArchive.slotPrefix == slot, c.sameSlot) << c.change;
    EXPECT_EQ(context->classDataArchive.stem == stem, c.sameName) << c.change;
  }

  // A relative class path names other files from another folder.
  SetUp();
  putFile("app.jar", "jar");
  options[0] = "-Djava.class.path=app.jar";
  prepare();
  const std::string slot = context->classDataArchive.slotPrefix;
  finish(false);
  fake::state().currentDirectory = "D:\\";
  prepare();
  EXPECT_NE(context->classDataArchive.slotPrefix, slot) << trace;
}

// An archive that fails the trust rule may be another user's code: it is
// not used, and the start leaves it where it is for its owner to see.
TEST_F(ClassDataArchiveTest, AnArchiveThatFailsTheTrustRuleIsNeitherUsedNorReplaced) {
  const std::string archive = createArchive();
  // untrusted maps a path to the reason the fake reports for it, and the trace repeats that
  // reason.
  fake::state().untrusted[archive] = archive + " is a link";
  EXPECT_EQ(prepare(), options);
  EXPECT_NE(trace.find(archive + " is not used: " + archive + " is a link: off"), std::string::npos)
      << trace;
  EXPECT_EQ(context->classDataArchive.vmExitHook, nullptr);
  finish();
  EXPECT_TRUE(hasFile(archive));
}

TEST_F(ClassDataArchiveTest, DamagedArchiveIsPassedOverAndReplaced) {
  for (const char* damage : {"truncated", "headless"}) {
    SetUp();
    const std::string archive = createArchive();
    // In the truncated case the name says 4096 bytes but the file holds 1000. In the headless case
    // zeroes stand where the magic should be. Both are traced as damaged, a new archive is
    // requested, and publishing it deletes the old one.
    putFile(archive, std::string(damage) == "truncated" ? archiveBytes(kDynamicMagic, 1000)
                                                        : std::string(4096, '\0'));
    const std::vector<std::string> next = prepare();
    EXPECT_EQ(next.back().rfind("-XX:ArchiveClassesAtExit=", 0), 0U) << damage;
    EXPECT_NE(trace.find(archive + " is damaged"), std::string::npos) << trace;
    vmWrites(archiveBytes(kDynamicMagic, 5000));
    finish();
    EXPECT_FALSE(hasFile(archive)) << damage;
    EXPECT_EQ(cacheFiles(), std::vector<std::string>{context->classDataArchive.stem + "-5000.jsa"});
  }
}

TEST_F(ClassDataArchiveTest, AVmThatWroteNoArchiveIsNotAskedAgain) {
  prepare();
  const std::string temporary = context->classDataArchive.temporaryPath;
  // Without a valid header, finish deletes the temporary file and its .config and leaves
  // stem.failed. The next start then only traces how to try again.
  vmWrites(std::string(4096, '\0'));  // stopped before the header
  putFile(temporary + ".config", "what the program did");
  finish();
  const std::string failed =
      std::string(kFolder) + "\\" + context->classDataArchive.stem + ".failed";
  EXPECT_FALSE(hasFile(temporary));
  EXPECT_FALSE(hasFile(temporary + ".config"));
  EXPECT_TRUE(hasFile(failed));
  EXPECT_EQ(prepare(), options);
  EXPECT_NE(trace.find("remove " + failed + " to try again: off"), std::string::npos) << trace;

  // A new jar is a new attempt, and its archive clears the old note away.
  putFile("C:\\App\\app.jar", "new jar");
  // A changed jar gives a new stem, so the old note does not stop this start, and publishing the
  // new archive removes the note.
  createArchive();
  EXPECT_FALSE(hasFile(failed));

  // A VM that was never created says nothing about archives.
  putFile("C:\\App\\app.jar", "newer jar");
  prepare();
  const std::string unused = context->classDataArchive.temporaryPath;
  // finish(false) removes the unused temporary file and writes no note, so only the archive from
  // the new jar is left.
  finish(false);
  EXPECT_FALSE(hasFile(unused));
  EXPECT_EQ(cacheFiles().size(), 1U);
}

TEST_F(ClassDataArchiveTest, SystemExitPublishesThroughTheExitHookOnce) {
  prepare();
  vmWrites(archiveBytes(kDynamicMagic, 4096));
  // The hook is cast to a JNICALL function taking a jint and called with exit code 3, as at a
  // System.exit. It publishes at once, and the later finish traces nothing and changes no file.
  auto* hook = reinterpret_cast<void(JNICALL*)(jint)>(context->classDataArchive.vmExitHook);
  testing::internal::CaptureStderr();
  hook(3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("created"), std::string::npos);
  const std::vector<std::string> published = cacheFiles();
  finish();
  EXPECT_EQ(trace, "");
  EXPECT_EQ(cacheFiles(), published);
  EXPECT_EQ(published, std::vector<std::string>{context->classDataArchive.stem + "-4096.jsa"});
}

TEST_F(ClassDataArchiveTest, PublishingClearsTheSlotsOlderFilesOnly) {
  prepare();
  const ClassDataArchivePlan& plan = context->classDataArchive;
  const std::string folder = std::string(kFolder) + "\\";
  // The slot's files at time 1 (an older archive, a .failed note and a stale .config) are removed.
  // Kept are the .tmp whose time equals the new archive's, a name from another slot, and an
  // archive modified one nanosecond after it.
  const std::string older = plan.slotPrefix + "17.0.1-0123456789abcdef-10.jsa";
  const std::string note = plan.slotPrefix + "17.0.1-0123456789abcdef.failed";
  const std::string stale = plan.slotPrefix + "17.0.1-0123456789abcdef.77.tmp.config";
  const std::string running = plan.slotPrefix + "17.0.2-fedcba9876543210.78.tmp";
  const std::string otherSlot = "tool-00000000-17.0.2-0123456789abcdef-10.jsa";
  // Another start that published after this one.
  const std::string newer = plan.slotPrefix + "17.0.2-fedcba9876543210-10.jsa";
  for (const std::string& name : {older, note, stale, otherSlot}) {
    putFile(folder + name, "x", 1);
  }
  putFile(folder + running, "x", 10 * kDay);
  putFile(folder + newer, "x", 10 * kDay + 1);
  vmWrites(archiveBytes(kDynamicMagic, 4096), 10 * kDay);
  finish();
  std::vector<std::string> expected{plan.stem + "-4096.jsa", running, otherSlot, newer};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cacheFiles(), expected);
}

TEST_F(ClassDataArchiveTest, AnArchiveThatCannotBeRenamedIsDropped) {
  prepare();
  vmWrites(archiveBytes(kDynamicMagic, 4096));
  // When the rename is refused, the written archive is dropped rather than left in the folder, and
  // the trace says it cannot be renamed.
  fake::state().refuseRenames = true;
  finish();
  EXPECT_TRUE(cacheFiles().empty());
  EXPECT_NE(trace.find("cannot rename"), std::string::npos) << trace;
}

}  // namespace
}  // namespace launcher
