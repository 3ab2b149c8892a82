#include "archive/class_data_archive.h"

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_cleanup.h"
#include "archive/archive_dump.h"
#include "archive/archive_files.h"
#include "archive/archive_plan.h"
#include "platform/background.h"
#include "platform/cache_files.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trust.h"
#include "runtime/runtime_choice.h"

namespace launcher {

namespace archive {

namespace {

// Every runtime from JDK 13 on gets a static archive of the program's
// classes, dumped from the list of classes that a first start records.
// JDK 25 says part of what it does about archives under the "aot" tag.
constexpr int kFirstArchiveRelease = 13;
constexpr int kFirstAotTagRelease = 25;

const std::string kClassPathOption = "-Djava.class.path=";
const std::string kLibraryPathOption = "-Djava.library.path=";

// Everything a start finds out on the way to its decision.
struct Findings {
  int feature = 0;
  std::string home;
  std::string version;
  std::string classPath;
  std::vector<std::string> entries;
  bool relativeEntry = false;
  std::string folder;
};

class Decision {
public:
  Decision(ClassDataArchivePlan& plan, const ArchiveStart& start,
           const std::vector<std::string>* classPathEntries, std::vector<std::string>& options)
      : start_(start), classPathEntries_(classPathEntries), options_(options), plan_(plan) {}

  void run() {
    plan_.trace = start_.trace;
    const std::string& value = start_.setting;
    // A configuration that does not ask for the archive sees no change at
    // all, not even in the trace.
    if (value.empty()) {
      return;
    }
    if (!platform::equalsIgnoringCase(value, "auto")) {
      note(plan_, [&] { return "\"" + value + "\" is not \"auto\": off"; });
      return;
    }
    Findings findings;
    if (!(readClassPath(findings) && acceptsOptions() && readRuntime(findings) &&
          checkEntries(findings) && makeFolder(findings))) {
      return;
    }
    nameArchive(findings);
    tidy(plan_);
    if (settleDump(plan_) && !useArchive(findings)) {
      recordClassList(findings);
    }
  }

private:
  bool readClassPath(Findings& findings) const {
    if (classPathEntries_ == nullptr) {
      note(plan_, [&] { return "no class path: off"; });
      return false;
    }
    findings.entries = *classPathEntries_;
    for (const std::string& option : options_) {
      if (option.starts_with(kClassPathOption)) {
        findings.classPath = option.substr(kClassPathOption.size());
      }
    }
    return true;
  }

  bool acceptsOptions() const {
    const std::string option = sharingOption(options_);
    if (!option.empty()) {
      note(plan_, [&] {
        return "the VM parameter " + option + " manages class data sharing itself: off";
      });
      return false;
    }
    return true;
  }

  // The runtime's version from its release file, else the version under
  // which the runtime search found it.
  bool readRuntime(Findings& findings) const {
    findings.home = runtimeHomeOf(start_.jvmLibraryPath);
    std::string release;
    constexpr std::size_t kLongestRelease = std::size_t{64} * 1024;
    if (platform::readFileStart(joinPath(findings.home, "release"), release, kLongestRelease)) {
      findings.version = platform::releaseVersion(release);
    }
    std::string source = "its release file";
    if (findings.version.empty()) {
      findings.version = start_.registeredVersion;
      source = "its registration";
    }
    findings.feature = featureRelease(findings.version);
    const std::string runtime =
        "runtime " + findings.home +
        (findings.feature == 0 ? std::string(" has no known version")
                               : " is version " + findings.version + " (" + source + ")");
    if (archiveKindFor(findings.feature) == ArchiveKind::None) {
      note(plan_, [&] { return runtime + "; archives need Java 13 or later: off"; });
      return false;
    }
    note(plan_, [&] { return std::string(runtime); });
    return true;
  }

  // The VM archives the classes of jar files only: a folder, also the
  // current folder that an empty entry stands for, makes it refuse the
  // whole archive.
  bool checkEntries(Findings& findings) const {
    for (const std::string& entry : findings.entries) {
      const platform::FileKind kind = platform::fileStamp(entry).kind;
      const char* problem = entry.empty()                         ? "stands for the current folder"
                            : kind == platform::FileKind::Folder  ? "is a folder"
                            : kind == platform::FileKind::Missing ? "cannot be found"
                            : kind == platform::FileKind::Other   ? "is no regular file"
                                                                  : nullptr;
      if (problem != nullptr) {
        note(plan_, [&] {
          return "class path entry \"" + entry + "\" " + problem +
                 ", and archives hold classes of jar files only: off";
        });
        return false;
      }
      findings.relativeEntry = findings.relativeEntry || !platform::isAbsolutePath(entry);
    }
    return true;
  }

  // <cache>/<product name>/<product code>, created on the way. The
  // executable's name stands in for an empty product name (or "." or "..",
  // which would make the cache base, shared with other programs, the
  // archive's folder); an empty product code adds no level. The archive
  // holds classes the VM runs, so the folder must pass the trust rule, and
  // it is private: no other user may reach the names in the folder to put a
  // link there in time.
  bool makeFolder(Findings& findings) const {
    const std::string base = platform::cacheBaseFolder();
    if (base.empty()) {
      note(plan_, [&] { return "no per-user cache folder: off"; });
      return false;
    }
    const auto namesNoFolder = [](const std::string& name) {
      return name.empty() || name == "." || name == "..";
    };
    std::string productName = platform::withoutFolderNameCharacters(start_.productName);
    if (namesNoFolder(productName)) {
      productName = executableName(start_.executablePath);
    }
    if (namesNoFolder(productName)) {
      productName = "launcher";
    }
    std::string folder = base;
    for (const std::string& name :
         {productName, platform::withoutFolderNameCharacters(start_.productCode)}) {
      if (!namesNoFolder(name)) {
        folder = joinPath(folder, name);
      }
    }
    const platform::TrustVerdict verdict = platform::makeTrustedFolder(base, folder, true);
    if (verdict.trust != platform::Trust::Trusted) {
      note(plan_,
           [&] { return "the folder " + folder + " is not used: " + verdict.reason + ": off"; });
      return false;
    }
    findings.folder = folder;
    return true;
  }

  void nameArchive(const Findings& findings) {
    const std::string& modulePath = start_.executablePath;
    const std::string folderOfStart =
        findings.relativeEntry ? platform::currentDirectory() : std::string();
    // One executable on one runtime (started from one folder, when the class
    // path is relative) keeps one archive: a new one replaces those before.
    const std::string slot =
        hex(fingerprint(modulePath + '\n' + findings.home + '\n' + folderOfStart) & 0xffffffffU, 8);
    // The VM refuses an archive when its runtime, its class path entries or
    // some of its parameters changed. Which parameters matter differs from
    // release to release, so every one counts but the class and library
    // paths: a needless new archive costs one slower start, a stale one
    // costs every start. The main class decides which classes the archive
    // holds.
    const std::string home = findings.home + platform::kDirSeparator;
    std::string content =
        "static archive\n" + findings.version + '\n' + start_.mainClass + '\n' +
        start_.jvmLibraryPath + ' ' + stampText(platform::fileStamp(start_.jvmLibraryPath)) + '\n' +
        stampText(platform::fileStamp(home + "lib" + platform::kDirSeparator + "modules")) + '\n';
    for (const std::string& entry : findings.entries) {
      content += entry + ' ' + stampText(platform::fileStamp(entry)) + '\n';
    }
    for (const std::string& option : options_) {
      if (!option.starts_with(kClassPathOption) && !option.starts_with(kLibraryPathOption)) {
        content += option + '\n';
      }
    }
    plan_.folder = findings.folder;
    plan_.slotPrefix = namePart(executableName(modulePath)) + "-" + slot + "-";
    plan_.stem =
        plan_.slotPrefix + versionPart(findings.version) + "-" + hex(fingerprint(content), 16);
  }

  // The VM's own words about archives go to a log of the cache folder
  // when the trace is on, and nowhere else: the program's output is its
  // users' data.
  void addQuietLogging(const Findings& findings, const std::string& logPath) {
    const bool aotTag = findings.feature >= kFirstAotTagRelease;
    options_.push_back(aotTag ? "-Xlog:cds*=off,aot*=off" : "-Xlog:cds*=off");
    if (!plan_.trace) {
      return;
    }
    // The VM keeps the mode of a file that is there; made here, the log is
    // private whatever the umask.
    platform::removeFile(logPath);
    if (platform::createNewFile(logPath)) {
      plan_.logPath = logPath;
      options_.push_back(std::string("-Xlog:cds*=warning,cds=info") +
                         (aotTag ? ",aot*=warning,aot=info" : "") + ":file=\"" + logPath +
                         "\"::filecount=0");
    }
  }

  // Uses the archive when it is the file the dump wrote. True when the
  // start is done.
  bool useArchive(const Findings& findings) {
    std::vector<std::string> names;
    platform::listFolder(plan_.folder, names);
    for (const std::string& name : names) {
      Recorded record;
      if (!recorded(name, plan_.stem, record)) {
        continue;
      }
      const std::string path = joinPath(plan_.folder, name);
      // Only root or the user can have put a file into the private folder;
      // one that is a link or that others may write is left alone.
      const platform::TrustVerdict verdict =
          platform::checkTrusted(plan_.folder, path, platform::PathKind::File);
      if (verdict.trust == platform::Trust::Refused) {
        note(plan_, [&] { return path + " is not used: " + verdict.reason + ": off"; });
        return true;
      }
      const platform::FileStamp stamp = platform::fileStamp(path);
      if (stamp.kind != platform::FileKind::Regular || stamp.size != record.size ||
          static_cast<std::uint64_t>(stamp.modified) != record.modified || !startsWithMagic(path)) {
        platform::removeFile(path);
        note(plan_, [&] {
          return path + " is not the file the dump wrote (" + stampText(stamp) +
                 "): it is removed and made again";
        });
        continue;
      }
      const std::string running = pathOf(plan_, "." + std::to_string(platform::currentProcessId()));
      const std::string marker = running + kMarkerSuffix;
      if (!plan_.marker.acquire(marker)) {
        note(plan_, [&] { return "cannot write " + marker + ": off"; });
        return true;
      }
      plan_.markerPath = marker;
      options_.push_back("-XX:SharedArchiveFile=" + path);
      options_.push_back("-Xshare:auto");
      addQuietLogging(findings, running + kLogSuffix);
      concludeAtProcessExit(plan_);
      note(plan_, [&] { return "using " + path; });
      return true;
    }
    return false;
  }

  // The first start runs the program as it would run without the archive
  // and has the VM write down which classes it loads, which costs little.
  void recordClassList(const Findings& findings) {
    const std::string java = javaCommand(findings.home);
    if (java.empty()) {
      note(plan_, [&] { return "the runtime has no java command in its bin folder: off"; });
      return;
    }
    // The list is made here first, private to the user, and the VM writes
    // into it; a folder that takes no new file turns the archive off now.
    // A leftover with this process id is from a process long gone.
    const std::string running = pathOf(plan_, "." + std::to_string(platform::currentProcessId()));
    const std::string list = running + kListSuffix;
    platform::removeFile(list);
    if (!platform::createNewFile(list)) {
      note(plan_, [&] { return "cannot write " + list + ": off"; });
      return;
    }
    clearOtherAttempts(plan_);
    plan_.classListPath = list;
    plan_.dumpCommand = dumpCommand(plan_, options_, findings.feature, findings.classPath, java);
    options_.push_back("-XX:DumpLoadedClassList=" + list);
    addQuietLogging(findings, running + kLogSuffix);
    concludeAtProcessExit(plan_);
    note(plan_, [&] { return "the VM records the classes the program loads in " + list; });
  }

  const ArchiveStart& start_;
  const std::vector<std::string>* classPathEntries_;
  std::vector<std::string>& options_;
  ClassDataArchivePlan& plan_;
};

}  // namespace

}  // namespace archive

int featureRelease(const std::string& version) {
  // Only the leading numbers matter; a number too long for a release is
  // no release.
  const auto number = [&](std::size_t& at) {
    int value = 0;
    std::size_t digits = 0;
    for (; at < version.size() && version[at] >= '0' && version[at] <= '9'; ++at, ++digits) {
      if (digits == 6) {
        return 0;
      }
      value = value * 10 + (version[at] - '0');
    }
    return value;
  };
  std::size_t at = 0;
  const int first = number(at);
  // Up to Java 8 the release was the second number: 1.8.0_202.
  if (first == 1 && at < version.size() && version[at] == '.') {
    ++at;
    return number(at);
  }
  return first;
}

ArchiveKind archiveKindFor(int featureRelease) {
  return featureRelease >= archive::kFirstArchiveRelease ? ArchiveKind::StaticArchive
                                                         : ArchiveKind::None;
}

std::string sharingOption(const std::vector<std::string>& options) {
  // The VM's flags that choose, write or switch off archives. Every flag
  // of the AOT family counts; the others are named one by one.
  static const char* const kSharingFlags[] = {"SharedArchiveFile",       "ArchiveClassesAtExit",
                                              "AutoCreateSharedArchive", "UseSharedSpaces",
                                              "RequireSharedSpaces",     "SharedClassListFile",
                                              "DumpLoadedClassList",     "RecordDynamicDumpInfo",
                                              "DumpSharedSpaces",        "DynamicDumpSharedSpaces"};
  for (const std::string& option : options) {
    if (option.starts_with("-Xshare:")) {
      return option;
    }
    if (!option.starts_with("-XX:")) {
      continue;
    }
    std::string flag = option.substr(4);
    if (!flag.empty() && (flag[0] == '+' || flag[0] == '-')) {
      flag.erase(0, 1);
    }
    flag = flag.substr(0, flag.find('='));
    if (flag.starts_with("AOT")) {
      return option;
    }
    for (const char* sharingFlag : kSharingFlags) {
      if (flag == sharingFlag) {
        return option;
      }
    }
  }
  return {};
}

std::uint64_t fingerprint(const std::string& text) { return platform::fnv1a64(text); }

void prepareClassDataArchive(ClassDataArchivePlan& plan, const ArchiveStart& start,
                             const std::vector<std::string>* classPathEntries,
                             std::vector<std::string>& options) {
  archive::Decision(plan, start, classPathEntries, options).run();
}

}  // namespace launcher
