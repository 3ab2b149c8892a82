#include "jvm/class_data_archive.h"

#include <jni.h>

#include <atomic>
#include <cstdint>

#include "config/config_file.h"
#include "core/launcher_context.h"
#include "core/trace.h"
#include "jvm/vm_options.h"
#include "platform/cache_files.h"
#include "platform/environment.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trust.h"

namespace launcher {

namespace {

// How each kind of archive is written, used and recognised.
struct KindTraits {
  ArchiveKind kind;
  const char* name;  // with its article, for the trace
  const char* extension;
  // Both kinds write their header last, after everything it describes, so
  // a file that starts with the magic number was written to its end.
  std::uint32_t magic;
  const char* createOption;  // followed by the path to write
  const char* useOption;     // followed by the archive's path
  // Lets the VM go on without an archive it cannot map. It does not save
  // the VM from every damaged file (JDK 17 dies of SIGBUS on a truncated
  // dynamic archive), so the launcher names only archives it found whole.
  const char* goOnOption;
};

constexpr KindTraits kKinds[] = {
    {ArchiveKind::DynamicArchive, "a dynamic archive", ".jsa", 0xf00baba8U,
     "-XX:ArchiveClassesAtExit=", "-XX:SharedArchiveFile=", "-Xshare:auto"},
    {ArchiveKind::AotCache, "an AOT cache", ".aot", 0xf00baba2U,
     "-XX:AOTCacheOutput=", "-XX:AOTCache=", "-XX:AOTMode=auto"},
};

const KindTraits* traitsOf(ArchiveKind kind) {
  for (const KindTraits& traits : kKinds) {
    if (traits.kind == kind) {
      return &traits;
    }
  }
  return nullptr;
}

constexpr int kFirstDynamicRelease = 13;
constexpr int kFirstOneStepAotRelease = 25;

// Temporary files that a start left behind (it was killed, or the machine
// went down) are removed once they are this old; younger ones may belong
// to a start that is still running.
constexpr std::int64_t kStaleNanoseconds = 24LL * 60 * 60 * 1000000000;

const std::string kFailedSuffix = ".failed";
const std::string kClassPathOption = "-Djava.class.path=";
const std::string kLibraryPathOption = "-Djava.library.path=";

// The lowest `digits` hexadecimal digits of `value`, with leading zeros. The
// launcher formats no text through printf, whose machinery would be the
// largest part of a small executable.
std::string hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4U) {
    *at = "0123456789abcdef"[value & 0xfU];
  }
  return text;
}

// A part of a file name made of characters that every file system takes.
std::string namePart(const std::string& text) {
  constexpr std::size_t kLongest = 40;
  std::string part;
  for (const char c : text.substr(0, kLongest)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '+';
    part += plain ? c : '_';
  }
  return part;
}

std::string stampText(const platform::FileStamp& stamp) {
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modified);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder + platform::kDirSeparator + name;
}

// The executable's file name without its extension.
std::string executableName(const std::string& modulePath) {
  if (modulePath.empty()) {
    return "launcher";
  }
  std::string name = modulePath.substr(platform::upToLastSeparator(modulePath).size());
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  return name;
}

// True when the file starts with the kind's magic number, which the VM
// writes in the machine's byte order: little-endian wherever the launcher
// runs.
bool startsWithMagic(const std::string& path, std::uint32_t magic) {
  std::string bytes;
  if (!platform::readFileStart(path, bytes, 4) || bytes.size() != 4) {
    return false;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return value == magic;
}

// The size an archive's name records: "<stem>-<size><extension>".
bool recordedSize(const std::string& name, const std::string& stem, const std::string& extension,
                  std::uint64_t& size) {
  const std::string prefix = stem + "-";
  if (!name.starts_with(prefix) || !name.ends_with(extension)) {
    return false;
  }
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
  constexpr std::size_t kMostDigits = 19;
  if (digits.empty() || digits.size() > kMostDigits ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  size = 0;
  for (const char digit : digits) {
    size = size * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  return true;
}

bool isArchiveName(const std::string& name) {
  for (const KindTraits& traits : kKinds) {
    if (name.ends_with(traits.extension)) {
      return true;
    }
  }
  return false;
}

// One line of the decision trace, built only when the trace is on.
template <typename MakeLine>
void note(const ClassDataArchivePlan& plan, MakeLine&& makeLine) {
  trace(plan.trace, [&] { return "class data archive: " + std::string(makeLine()); });
}

// Removes the files of the plan's slot other than `keep`: the archives and
// the notes of failed attempts that are not newer than `now` when
// `archivesToo`, and temporary files older than `now` by a day in any case.
// Of two starts that publish at once, the later archive stays: each start
// removes only what is older than its own.
void removeOthers(const ClassDataArchivePlan& plan, const std::string& keep, std::int64_t now,
                  bool archivesToo) {
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  for (const std::string& name : names) {
    if (name == keep || !name.starts_with(plan.slotPrefix)) {
      continue;
    }
    const std::string path = joinPath(plan.folder, name);
    const std::int64_t modified = platform::fileStamp(path).modified;
    const bool finished = isArchiveName(name) || name.ends_with(kFailedSuffix);
    if (finished ? archivesToo && modified <= now : modified < now - kStaleNanoseconds) {
      platform::removeFile(path);
    }
  }
}

// Takes the archive the VM wrote into its place, or notes that it wrote
// none. Runs once, from whichever end of the VM comes first.
void concludeArchive(ClassDataArchivePlan& plan) {
  if (plan.temporaryPath.empty() || plan.concluded.exchange(true)) {
    return;
  }
  const platform::FileStamp written = platform::fileStamp(plan.temporaryPath);
  if (written.kind != platform::FileKind::Regular ||
      !startsWithMagic(plan.temporaryPath, plan.magic)) {
    platform::removeFile(plan.temporaryPath);
    // The VM that creates an AOT cache in one step keeps what the program
    // did beside it until the cache is made; a failed attempt may leave it.
    platform::removeFile(plan.temporaryPath + ".config");
    // Every later start would pay for another attempt that ends the same
    // way; the note stops them until the class path, the runtime or the
    // parameters change.
    const std::string failed = joinPath(plan.folder, plan.stem + kFailedSuffix);
    platform::createNewFile(failed);
    note(plan, [&] {
      return "the VM wrote no whole archive to " + plan.temporaryPath + "; " + failed +
             " keeps later starts from trying again";
    });
    return;
  }
  const std::string name = plan.stem + "-" + std::to_string(written.size) + plan.extension;
  const std::string path = joinPath(plan.folder, name);
  if (!platform::replaceFile(plan.temporaryPath, path)) {
    // Windows keeps a file that a running VM has mapped; that archive is
    // as good as this one.
    platform::removeFile(plan.temporaryPath);
    note(plan, [&] { return "cannot rename " + plan.temporaryPath + " to " + path; });
    return;
  }
  note(plan, [&] { return "created " + path; });
  removeOthers(plan, name, written.modified, true);
}

// The VM's exit hook carries no argument of its own, so the plan of the
// start whose VM writes an archive is reached through this pointer. It is
// set once, before the VM is created, to a plan that lives as long as the
// process.
std::atomic<ClassDataArchivePlan*> exitingPlan{nullptr};

// A program that calls System.exit ends the process inside the VM: the VM
// writes the archive, calls this hook and then exits.
void JNICALL concludeOnExit(jint /*code*/) {
  ClassDataArchivePlan* plan = exitingPlan.load();
  if (plan != nullptr) {
    concludeArchive(*plan);
  }
}

// Everything a start finds out on the way to its decision.
struct Findings {
  const KindTraits* kind = nullptr;
  std::string home;
  std::string version;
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
    if (readClassPath(findings) && acceptsOptions() && readRuntime(findings) &&
        checkEntries(findings) && makeFolder(findings)) {
      nameArchive(findings);
      if (!useArchive(findings)) {
        createArchive(findings);
      }
    }
  }

private:
  bool readClassPath(Findings& findings) const {
    if (classPathEntries_ == nullptr) {
      note(plan_, [&] { return "no class path: off"; });
      return false;
    }
    findings.entries = *classPathEntries_;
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
    const int feature = featureRelease(findings.version);
    findings.kind = traitsOf(archiveKindFor(feature));
    const std::string runtime =
        "runtime " + findings.home +
        (feature == 0 ? std::string(" has no known version")
                      : " is version " + findings.version + " (" + source + ")");
    if (findings.kind == nullptr) {
      note(plan_, [&] { return runtime + "; archives need Java 13 or later: off"; });
      return false;
    }
    note(plan_, [&] { return runtime + " and takes " + findings.kind->name; });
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
  // executable's name stands in for an empty product name; an empty
  // product code adds no level. The archive holds classes the VM runs, so
  // the folder must pass the trust rule, and it is private: the VM writes
  // the archive under a temporary name of its own, and no other user may
  // reach the names in the folder to put a link there in time.
  bool makeFolder(Findings& findings) const {
    const std::string base = platform::cacheBaseFolder();
    if (base.empty()) {
      note(plan_, [&] { return "no per-user cache folder: off"; });
      return false;
    }
    std::string productName = withoutFolderNameCharacters(start_.productName);
    if (productName.empty()) {
      productName = executableName(start_.executablePath);
    }
    std::string folder = base;
    for (const std::string& name : {productName, withoutFolderNameCharacters(start_.productCode)}) {
      if (!name.empty() && name != "." && name != "..") {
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
        std::string(findings.kind->name) + '\n' + findings.version + '\n' + start_.mainClass +
        '\n' + start_.jvmLibraryPath + ' ' + stampText(platform::fileStamp(start_.jvmLibraryPath)) +
        '\n' + stampText(platform::fileStamp(home + "lib" + platform::kDirSeparator + "modules")) +
        '\n';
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
        plan_.slotPrefix + namePart(findings.version) + "-" + hex(fingerprint(content), 16);
    plan_.extension = findings.kind->extension;
    plan_.magic = findings.kind->magic;
  }

  // Uses the first whole archive of this name. True when the start is
  // done: an archive is used, or an earlier attempt failed.
  bool useArchive(const Findings& findings) {
    std::vector<std::string> names;
    platform::listFolder(plan_.folder, names);
    bool failedBefore = false;
    for (const std::string& name : names) {
      failedBefore = failedBefore || name == plan_.stem + kFailedSuffix;
      std::uint64_t size = 0;
      if (!recordedSize(name, plan_.stem, plan_.extension, size)) {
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
      if (stamp.kind == platform::FileKind::Regular && stamp.size == size &&
          startsWithMagic(path, plan_.magic)) {
        options_.push_back(findings.kind->useOption + path);
        options_.push_back(findings.kind->goOnOption);
        note(plan_, [&] { return "using " + path; });
        return true;
      }
      note(plan_, [&] {
        return path + " is damaged (" + std::to_string(stamp.size) + " bytes, not " +
               std::to_string(size) + ", or no archive's header): a new one replaces it";
      });
    }
    if (failedBefore) {
      note(plan_, [&] {
        return "an earlier start's VM wrote no archive for this class path and runtime; remove " +
               joinPath(plan_.folder, plan_.stem + kFailedSuffix) + " to try again: off";
      });
      return true;
    }
    return false;
  }

  void createArchive(const Findings& findings) {
    // A dynamic archive is written on top of the runtime's own base archive;
    // without one the VM would only warn at exit.
    if (findings.kind->kind == ArchiveKind::DynamicArchive) {
      const std::string libraryFolder = removeTrailingComponents(start_.jvmLibraryPath, 1);
      bool baseArchive = false;
      for (const char* name : {"classes.jsa", "classes_nocoops.jsa"}) {
        baseArchive = baseArchive || platform::fileStamp(joinPath(libraryFolder, name)).kind ==
                                         platform::FileKind::Regular;
      }
      if (!baseArchive) {
        note(plan_,
             [&] { return "the runtime has no base archive in " + libraryFolder + ": off"; });
        return;
      }
    }
    // The file is made here first: a VM that cannot write its archive when
    // the program ends fails the whole run, so a folder that takes no new
    // file turns the feature off now. A leftover with this process id is
    // from a process long gone.
    const std::string temporary = joinPath(
        plan_.folder, plan_.stem + "." + std::to_string(platform::currentProcessId()) + ".tmp");
    platform::removeFile(temporary);
    if (!platform::createNewFile(temporary)) {
      note(plan_, [&] { return "cannot write " + temporary + ": off"; });
      return;
    }
    removeOthers(plan_, temporary, platform::fileStamp(temporary).modified, false);
    plan_.temporaryPath = temporary;
    plan_.vmExitHook = reinterpret_cast<void*>(&concludeOnExit);
    exitingPlan.store(&plan_);
    options_.push_back(findings.kind->createOption + temporary);
    note(plan_, [&] {
      return "the VM writes " + std::string(findings.kind->name) + " to " + temporary +
             " when the program ends";
    });
  }

  const ArchiveStart& start_;
  const std::vector<std::string>* classPathEntries_;
  std::vector<std::string>& options_;
  ClassDataArchivePlan& plan_;
};

}  // namespace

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
  if (featureRelease >= kFirstOneStepAotRelease) {
    return ArchiveKind::AotCache;
  }
  return featureRelease >= kFirstDynamicRelease ? ArchiveKind::DynamicArchive : ArchiveKind::None;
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

ArchiveStart archiveStartOf(const LauncherContext& context) {
  return {context.settings.classDataArchive,
          context.settings.executablePath,
          context.jvmLibraryPath,
          context.registeredVersion,
          context.productName,
          context.productCode,
          context.mainClass,
          context.traceDecisions};
}

void prepareClassDataArchive(ClassDataArchivePlan& plan, const ArchiveStart& start,
                             const std::vector<std::string>* classPathEntries,
                             std::vector<std::string>& options) {
  Decision(plan, start, classPathEntries, options).run();
}

void finishClassDataArchive(LauncherContext& context, bool vmRan) {
  ClassDataArchivePlan& plan = context.classDataArchive;
  if (plan.temporaryPath.empty()) {
    return;
  }
  if (vmRan) {
    concludeArchive(plan);
  } else if (!plan.concluded.exchange(true)) {
    // A VM that was never created wrote nothing, and nothing is to be
    // learned from it.
    platform::removeFile(plan.temporaryPath);
  }
  exitingPlan.store(nullptr);
}

}  // namespace launcher
