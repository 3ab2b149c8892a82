#include "archive/class_data_archive.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "archive/archive_dump_options.h"
#include "archive/archive_plan.h"
#include "core/messages.h"
#include "core/trace.h"
#include "platform/cache_files.h"
#include "platform/environment.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trust.h"
#include "runtime/runtime_choice.h"

namespace launcher {

namespace {

// Every runtime from JDK 13 on gets a static archive of the program's
// classes, dumped from the list of classes that a first start records.
// From JDK 24 the dump also links the classes ahead of time, and JDK 25
// says part of what it does about archives under the "aot" tag.
constexpr int kFirstArchiveRelease = 13;
constexpr int kFirstLinkingRelease = 24;
constexpr int kFirstAotTagRelease = 25;

// The first four bytes of a complete static archive. The VM writes the
// header last, after everything it describes.
constexpr std::uint32_t kMagic = 0xf00baba2U;

// Temporary files that a start left behind (it was killed, or the machine
// went down) are removed once they are this old; younger ones may belong
// to a start that is still running.
constexpr std::int64_t kDayNanoseconds = 24LL * 60 * 60 * 1000000000;
constexpr std::int64_t kStaleNanoseconds = kDayNanoseconds;
// An archive that no start used for this long is removed with its notes.
constexpr std::int64_t kUnusedNanoseconds = 30 * kDayNanoseconds;

constexpr std::size_t kLongestLog = std::size_t{64} * 1024;

// A dump that failed for a reason outside the program (it was stopped by a
// logout or a shutdown, the disk was full) is tried again by later starts,
// up to this many attempts in all.
constexpr int kMostDumpAttempts = 3;

const std::string kExtension = ".jsa";
const std::string kFailedSuffix = ".failed";
const std::string kLockSuffix = ".lock";
const std::string kListSuffix = ".classlist";
const std::string kDumpSuffix = ".dump";
const std::string kDumpLogSuffix = ".dump.log";
const std::string kMarkerSuffix = ".running";
const std::string kUsedSuffix = ".used";
const std::string kLogSuffix = ".log";
const std::string kRetrySuffix = ".retry";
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

// The runtime's version as a part of the archive's name, for people to read.
// Names are taken apart at their dashes, so a version that holds one
// ("17-ea") has it turned into an underscore: the name's layout never
// depends on what the version text holds.
std::string versionPart(const std::string& version) {
  std::string part = namePart(version);
  std::replace(part.begin(), part.end(), '-', '_');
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

// True when the file starts with the archive's magic number, which the VM
// writes in the machine's byte order: little-endian wherever the launcher
// runs.
bool startsWithMagic(const std::string& path) {
  std::string bytes;
  if (!platform::readFileStart(path, bytes, 4) || bytes.size() != 4) {
    return false;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return value == kMagic;
}

// A decimal number of at most 19 digits; false for anything else.
bool decimal(const std::string& digits, std::uint64_t& value) {
  constexpr std::size_t kMostDigits = 19;
  if (digits.empty() || digits.size() > kMostDigits ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = 0;
  for (const char digit : digits) {
    value = value * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  return true;
}

// What an archive's name records of the file the dump left:
// "<stem>-<size>-<modification time>.jsa". A change to either (a copy, a
// write into it, a truncation) tells that the archive is no longer the one
// the dump wrote.
struct Recorded {
  std::uint64_t size = 0;
  std::uint64_t modified = 0;
};

bool recorded(const std::string& name, const std::string& stem, Recorded& record) {
  const std::string prefix = stem + "-";
  if (!name.starts_with(prefix) || !name.ends_with(kExtension)) {
    return false;
  }
  const std::string numbers =
      name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
  const std::size_t dash = numbers.find('-');
  return dash != std::string::npos && decimal(numbers.substr(0, dash), record.size) &&
         decimal(numbers.substr(dash + 1), record.modified);
}

std::string archiveName(const std::string& stem, const platform::FileStamp& stamp) {
  return stem + "-" + std::to_string(stamp.size) + "-" + std::to_string(stamp.modified) +
         kExtension;
}

bool hexDigits(const std::string& text, std::size_t at, std::size_t count) {
  return at + count <= text.size() && text.find_first_not_of("0123456789abcdef", at) >= at + count;
}

// The stem of a file the launcher makes in a cache folder,
// "<executable>-<slot>-<version>-<fingerprint>" with one of its suffixes
// (after the id of the process that made it, for a start's own files) or an
// archive's size and time; empty for any other name. The folder may be
// shared with other programs (a product name may name any folder), so
// nothing is removed that does not match this exactly.
std::string ownStem(const std::string& name) {
  std::string stem;
  for (const std::string& suffix :
       {kFailedSuffix, kLockSuffix, kListSuffix, kDumpLogSuffix, kDumpSuffix, kMarkerSuffix,
        kUsedSuffix, kLogSuffix, kRetrySuffix}) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      stem = name.substr(0, name.size() - suffix.size());
      break;
    }
  }
  if (stem.empty() && name.ends_with(kExtension)) {
    // "<stem>-<size>-<time>.jsa": the stem ends before the second dash from
    // the end, and the numbers must read as the archive's record.
    const std::size_t timeDash = name.rfind('-');
    const std::size_t sizeDash = timeDash == std::string::npos || timeDash == 0
                                     ? std::string::npos
                                     : name.rfind('-', timeDash - 1);
    Recorded record;
    if (sizeDash != std::string::npos && recorded(name, name.substr(0, sizeDash), record)) {
      stem = name.substr(0, sizeDash);
    }
  }
  const std::size_t processDot = stem.rfind('.');
  if (processDot != std::string::npos && processDot + 1 < stem.size() &&
      stem.find_first_not_of("0123456789", processDot + 1) == std::string::npos) {
    stem.erase(processDot);
  }
  // From the end: 16 hex digits, a version without dashes, 8 hex digits and
  // the executable's name.
  constexpr std::size_t kFingerprint = 16;
  constexpr std::size_t kSlot = 8;
  if (stem.size() < kSlot + kFingerprint + 4 ||
      !hexDigits(stem, stem.size() - kFingerprint, kFingerprint) ||
      stem[stem.size() - kFingerprint - 1] != '-') {
    return {};
  }
  const std::size_t versionEnd = stem.size() - kFingerprint - 1;
  const std::size_t slotEnd = stem.rfind('-', versionEnd - 1);
  if (slotEnd == std::string::npos || slotEnd < kSlot + 2 ||
      !hexDigits(stem, slotEnd - kSlot, kSlot) || stem[slotEnd - kSlot - 1] != '-') {
    return {};
  }
  return stem;
}

// One line of the decision trace, built only when the trace is on.
template <typename MakeLine>
void note(const ClassDataArchivePlan& plan, MakeLine&& makeLine) {
  trace(plan.trace, [&] { return "class data archive: " + std::string(makeLine()); });
}

// What the VM wrote to a log of the cache folder, line by line into the
// trace; the log is removed, and what it said returned.
std::string takeLog(const ClassDataArchivePlan& plan, const std::string& path,
                    const std::string& what) {
  std::string text;
  if (platform::readFileStart(path, text, kLongestLog)) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end;
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (!line.empty()) {
        note(plan, [&] { return std::string(what).append(": ").append(line); });
      }
      at = end + 1;
    }
  }
  platform::removeFile(path);
  return text;
}

// What the log of a dump that wrote no whole archive tells about why.
struct DumpFailure {
  // The runtime ended it with an error that lies in the program.
  bool programs = false;
  // The runtime's words for it: the line that says it could not write, else
  // its last line, without time and tags; empty when it named no error (it
  // was stopped from outside).
  std::string lastWords;
};

bool containsIgnoringCase(const std::string& text, const std::string& part) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// A line of the runtime's log without its time and tags: "[0.541s][error]
// [cds] Unable to write" gives "Unable to write".
std::string wordsOf(std::string line) {
  while (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos) {
    line.erase(0, line.find(']') + 1);
  }
  const std::size_t first = line.find_first_not_of(' ');
  constexpr std::size_t kLongestWords = 200;
  return first == std::string::npos ? std::string() : line.substr(first, kLongestWords);
}

DumpFailure dumpFailureOf(const std::string& said) {
  DumpFailure failure;
  if (!containsIgnoringCase(said, "error")) {
    return failure;
  }
  // Writing the file failed: the disk is at fault, not the program.
  static const char* const kWriteFailures[] = {"unable to write", "unable to seek", "no space left",
                                               "not enough space", "disk quota"};
  failure.programs = true;
  std::size_t at = 0;
  while (at < said.size()) {
    std::size_t end = said.find('\n', at);
    end = end == std::string::npos ? said.size() : end;
    std::string words = wordsOf(said.substr(at, end - at));
    at = end + 1;
    if (!words.empty() && words.back() == '\r') {
      words.pop_back();
    }
    if (words.empty()) {
      continue;
    }
    for (const char* writeFailure : kWriteFailures) {
      if (failure.programs && containsIgnoringCase(words, writeFailure)) {
        failure.programs = false;
        failure.lastWords = words;
      }
    }
    if (failure.programs) {
      failure.lastWords = words;
    }
  }
  return failure;
}

std::string pathOf(const ClassDataArchivePlan& plan, const std::string& suffix) {
  return joinPath(plan.folder, plan.stem + suffix);
}

// Notes that the archive of this name is not to be tried again, and why:
// `why` in the trace, and `reason` to the user, once, by the start that
// writes the note. A start that is slower than it was would otherwise
// leave the user guessing for a month.
void giveUp(const ClassDataArchivePlan& plan, const std::string& why, const std::string& reason) {
  const std::string failed = pathOf(plan, kFailedSuffix);
  if (platform::createNewFile(failed)) {
    printNote(formatText(loadMessage(MessageId::ArchiveOff), reason.c_str(), failed.c_str()));
  }
  note(plan, [&] { return why + "; " + failed + " keeps later starts from trying again"; });
}

// Removes the files of the plan's slot that belong to other archives than
// `keep`'s: the archives and notes of an older class path, runtime or
// parameters, when they are not newer than `now`, and their temporary
// files a day later. Of two starts that publish at once, the later archive
// stays: each start removes only what is older than its own.
void removeOthers(const ClassDataArchivePlan& plan, const std::string& keep, std::int64_t now) {
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  for (const std::string& name : names) {
    const std::string stem = ownStem(name);
    if (!name.starts_with(plan.slotPrefix) || stem.empty() || stem == plan.stem || name == keep) {
      continue;
    }
    const std::string path = joinPath(plan.folder, name);
    const std::int64_t modified = platform::fileStamp(path).modified;
    const bool finished = name.ends_with(kExtension) || name.ends_with(kFailedSuffix) ||
                          name.ends_with(kUsedSuffix) || name.ends_with(kLockSuffix);
    if (finished ? modified <= now : modified < now - kStaleNanoseconds) {
      platform::removeFile(path);
    }
  }
}

// After the VM has ended: the marker and the log of a start that used the
// archive go, and the class list of a start that recorded one is handed to
// a process of its own that dumps the archive, unless one is at work on it
// already.
void concludeArchive(ClassDataArchivePlan& plan, bool vmRan) {
  if (plan.concluded.exchange(true)) {
    return;
  }
  if (!plan.logPath.empty()) {
    takeLog(plan, plan.logPath, "the VM said");
  }
  if (!plan.markerPath.empty()) {
    plan.marker.release();
    // The marker's name without the process id records when the archive
    // was last used: what is unused for long is removed.
    if (!platform::replaceFile(plan.markerPath, pathOf(plan, kUsedSuffix))) {
      platform::removeFile(plan.markerPath);
    }
  }
  if (plan.classListPath.empty()) {
    return;
  }
  if (!vmRan || platform::fileStamp(plan.classListPath).size == 0) {
    platform::removeFile(plan.classListPath);
    return;
  }
  platform::FileLock dumping;
  if (!dumping.acquire(pathOf(plan, kLockSuffix))) {
    platform::removeFile(plan.classListPath);
    note(plan, [&] { return "another start's archive is being written"; });
    return;
  }
  const std::string list = pathOf(plan, kListSuffix);
  platform::removeFile(pathOf(plan, kDumpSuffix));
  if (!platform::replaceFile(plan.classListPath, list)) {
    platform::removeFile(plan.classListPath);
    note(plan, [&] { return "cannot rename " + plan.classListPath + " to " + list; });
    return;
  }
  if (!platform::startBackgroundProcess(plan.dumpCommand, pathOf(plan, kDumpLogSuffix), dumping)) {
    platform::removeFile(list);
    giveUp(plan, "cannot start " + plan.dumpCommand.front(),
           formatText(loadMessage(MessageId::ArchiveDumpNotStarted),
                      plan.dumpCommand.front().c_str()));
    return;
  }
  note(plan, [&] {
    return "a background process writes the archive " + pathOf(plan, kDumpSuffix) + " from " + list;
  });
}

// The process's exit, when the program calls System.exit, is the last
// moment the launcher has: the VM ends the process inside the call. The
// plan of the start whose VM runs is reached through this pointer, set
// once before the VM is created to a plan that lives as long as the
// process.
std::atomic<ClassDataArchivePlan*> exitingPlan{nullptr};

void concludeAtExit() {
  ClassDataArchivePlan* plan = exitingPlan.load();
  if (plan != nullptr) {
    concludeArchive(*plan, true);
  }
}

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
    tidy();
    if (settleDump() && !useArchive(findings)) {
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

  // Looks after what earlier starts left in the cache folder: the markers
  // of starts that used the archive and did not come to their end (the
  // archive goes, and is not made again), and the archives and notes that
  // no start used for a month. The trace says how much the folder holds.
  void tidy() {
    std::vector<std::string> names;
    platform::listFolder(plan_.folder, names);
    const std::int64_t now = platform::currentTime();
    for (const std::string& name : names) {
      const std::string path = joinPath(plan_.folder, name);
      if (name.ends_with(kMarkerSuffix) && name.starts_with(plan_.slotPrefix)) {
        endedAbnormally(name, path);
      } else if (name.ends_with(kUsedSuffix) || name.ends_with(kFailedSuffix)) {
        const std::string stem = ownStem(name);
        if (!stem.empty() && platform::fileStamp(path).modified < now - kUnusedNanoseconds) {
          removeStem(stem, names);
        }
      }
    }
    note(plan_, [&] {
      std::uint64_t bytes = 0;
      names.clear();
      platform::listFolder(plan_.folder, names);
      for (const std::string& name : names) {
        bytes += platform::fileStamp(joinPath(plan_.folder, name)).size;
      }
      return "the cache folder " + plan_.folder + " holds " + std::to_string(bytes) + " bytes";
    });
  }

  void endedAbnormally(const std::string& name, const std::string& path) {
    platform::FileLock running;
    if (!running.acquire(path)) {
      return;
    }
    running.release();
    const std::string stem = ownStem(name);
    const std::string log = path.substr(0, path.size() - kMarkerSuffix.size()) + kLogSuffix;
    if (stem != plan_.stem) {
      platform::removeFile(path);
      platform::removeFile(log);
      return;
    }
    takeLog(plan_, log, "the VM said before it ended");
    std::vector<std::string> names;
    platform::listFolder(plan_.folder, names);
    for (const std::string& other : names) {
      Recorded record;
      if (recorded(other, plan_.stem, record)) {
        platform::removeFile(joinPath(plan_.folder, other));
      }
    }
    platform::removeFile(path);
    giveUp(plan_, "the last start that used the archive did not end normally; it is removed",
           loadMessage(MessageId::ArchiveUseEnded));
  }

  void removeStem(const std::string& stem, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (ownStem(name) == stem) {
        platform::removeFile(joinPath(plan_.folder, name));
      }
    }
    note(plan_, [&] { return "removed the files of " + stem + ", unused for 30 days"; });
  }

  // Takes the archive that a background process dumped into its place, or
  // notes that it dumped none. False while such a process is at work: the
  // start goes without an archive then.
  bool settleDump() {
    if (platform::fileStamp(pathOf(plan_, kFailedSuffix)).kind != platform::FileKind::Missing) {
      note(plan_, [&] {
        return "an earlier attempt made no archive for this class path and runtime; remove " +
               pathOf(plan_, kFailedSuffix) + " to try again: off";
      });
      return false;
    }
    platform::FileLock dumping;
    if (!dumping.acquire(pathOf(plan_, kLockSuffix))) {
      note(plan_, [&] { return "a background process is writing the archive: off this time"; });
      return false;
    }
    const std::string list = pathOf(plan_, kListSuffix);
    if (platform::fileStamp(list).kind == platform::FileKind::Missing) {
      return true;
    }
    const std::string dump = pathOf(plan_, kDumpSuffix);
    const platform::FileStamp written = platform::fileStamp(dump);
    const std::string said =
        takeLog(plan_, pathOf(plan_, kDumpLogSuffix), "the archive's dump said");
    platform::removeFile(list);
    if (written.kind != platform::FileKind::Regular || !startsWithMagic(dump)) {
      platform::removeFile(dump);
      return tryAgain(said, dump);
    }
    platform::removeFile(pathOf(plan_, kRetrySuffix));
    const std::string name = archiveName(plan_.stem, written);
    if (!platform::replaceFile(dump, joinPath(plan_.folder, name))) {
      platform::removeFile(dump);
      note(plan_, [&] { return "cannot rename " + dump + " to " + name; });
      return true;
    }
    note(plan_, [&] { return "created " + joinPath(plan_.folder, name); });
    removeOthers(plan_, name, written.modified);
    return true;
  }

  // After a dump that wrote no whole archive. One that the runtime ended
  // with an error of its own (an option or a class of the program that it
  // cannot archive) would fail again every time; one that was stopped from
  // outside (a logout or a shutdown: no error at all) or could not write
  // (a full disk) may well succeed later, and is tried again a few times.
  // True when this start records the classes again.
  bool tryAgain(const std::string& said, const std::string& dump) {
    const std::string why = "the background process wrote no whole archive to " + dump;
    const DumpFailure failure = dumpFailureOf(said);
    const std::string retry = pathOf(plan_, kRetrySuffix);
    std::string count;
    platform::readFileStart(retry, count, 8);
    const int attempts = 1 + std::atoi(count.c_str());
    if (failure.programs || attempts >= kMostDumpAttempts) {
      platform::removeFile(retry);
      giveUp(
          plan_, why,
          failure.lastWords.empty()
              ? formatText(loadMessage(MessageId::ArchiveDumpStopped), attempts, 0)
              : formatText(loadMessage(MessageId::ArchiveDumpFailed), failure.lastWords.c_str()));
      return false;
    }
    platform::writeFile(retry, std::to_string(attempts));
    note(plan_, [&] {
      return why + ", for a reason outside the program (attempt " + std::to_string(attempts) +
             " of " + std::to_string(kMostDumpAttempts) + "): this start records the classes again";
    });
    return true;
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
      concludeAtProcessExit();
      note(plan_, [&] { return "using " + path; });
      return true;
    }
    return false;
  }

  // A new archive is about to take the slot: what earlier attempts with
  // another class path, runtime or parameters left unfinished goes now
  // (their class lists, dumps, logs, notes and locks), so that a program
  // whose parameters change from start to start does not fill the cache.
  // An archive that is done stays until the new one replaces it, and a
  // dump at work keeps its files.
  void clearOtherAttempts() {
    std::vector<std::string> names;
    platform::listFolder(plan_.folder, names);
    std::set<std::string> stems;
    for (const std::string& name : names) {
      const std::string stem = ownStem(name);
      if (name.starts_with(plan_.slotPrefix) && !stem.empty() && stem != plan_.stem &&
          !name.ends_with(kExtension) && !name.ends_with(kUsedSuffix) &&
          name.compare(stem.size(), 1, ".") == 0 &&
          std::isdigit(static_cast<unsigned char>(name[stem.size() + 1])) == 0) {
        stems.insert(stem);
      }
    }
    for (const std::string& stem : stems) {
      const std::string lock = joinPath(plan_.folder, stem + kLockSuffix);
      platform::FileLock dumping;
      if (!dumping.acquire(lock)) {
        continue;
      }
      for (const std::string& suffix :
           {kListSuffix, kDumpSuffix, kDumpLogSuffix, kFailedSuffix, kRetrySuffix}) {
        platform::removeFile(joinPath(plan_.folder, stem + suffix));
      }
      platform::removeFile(lock);
      note(plan_, [&] { return "removed what " + stem + " left unfinished"; });
    }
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
    clearOtherAttempts();
    plan_.classListPath = list;
    plan_.dumpCommand = dumpCommand(findings, java);
    options_.push_back("-XX:DumpLoadedClassList=" + list);
    addQuietLogging(findings, running + kLogSuffix);
    concludeAtProcessExit();
    note(plan_, [&] { return "the VM records the classes the program loads in " + list; });
  }

  // A program that calls System.exit ends the process inside the VM, which
  // runs the C runtime's exit handlers on the way; the launcher's teardown
  // is never reached then.
  void concludeAtProcessExit() {
    static const bool registered = std::atexit(concludeAtExit) == 0;
    if (registered) {
      exitingPlan.store(&plan_);
    }
  }

  static std::string javaCommand(const std::string& home) {
    const std::string bin = joinPath(home, "bin");
    for (const char* name : {"java.exe", "java"}) {
      std::string path = joinPath(bin, name);
      if (platform::fileStamp(path).kind == platform::FileKind::Regular) {
        return path;
      }
    }
    return {};
  }

  // The runtime's java command dumps the archive with those parameters of
  // the start that a later start's VM checks the archive against.
  std::vector<std::string> dumpCommand(const Findings& findings, const std::string& java) const {
    std::vector<std::string> command{java};
    const std::vector<std::string> kept = dumpOptions(options_);
    command.insert(command.end(), kept.begin(), kept.end());
    command.emplace_back("-Xshare:dump");
    if (findings.feature >= kFirstLinkingRelease) {
      command.emplace_back("-XX:+AOTClassLinking");
    }
    command.push_back("-XX:SharedClassListFile=" + pathOf(plan_, kListSuffix));
    command.push_back("-XX:SharedArchiveFile=" + pathOf(plan_, kDumpSuffix));
    command.emplace_back("-cp");
    command.push_back(findings.classPath);
    return command;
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
  return featureRelease >= kFirstArchiveRelease ? ArchiveKind::StaticArchive : ArchiveKind::None;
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
  Decision(plan, start, classPathEntries, options).run();
}

void finishClassDataArchive(ClassDataArchivePlan& plan, bool vmRan) {
  if (plan.classListPath.empty() && plan.markerPath.empty()) {
    return;
  }
  concludeArchive(plan, vmRan);
  exitingPlan.store(nullptr);
}

}  // namespace launcher
