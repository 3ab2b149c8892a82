#include "archive/archive_dump.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive_cleanup.h"
#include "archive/archive_dump_options.h"
#include "archive/archive_files.h"
#include "archive/class_data_archive.h"
#include "core/messages.h"
#include "platform/background.h"
#include "platform/cache_files.h"
#include "platform/file_reader.h"

namespace launcher {

namespace archive {

namespace {

// From JDK 24 the dump also links the classes ahead of time.
constexpr int kFirstLinkingRelease = 24;

// A dump that failed for a reason outside the program (it was stopped by a
// logout or a shutdown, the disk was full) is tried again by later starts,
// up to this many attempts in all.
constexpr int kMostDumpAttempts = 3;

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

// After a dump that wrote no whole archive. One that the runtime ended
// with an error of its own (an option or a class of the program that it
// cannot archive) would fail again every time; one that was stopped from
// outside (a logout or a shutdown: no error at all) or could not write
// (a full disk) may well succeed later, and is tried again a few times.
// True when this start records the classes again.
bool tryAgain(const ClassDataArchivePlan& plan, const std::string& said, const std::string& dump) {
  const std::string why = "the background process wrote no whole archive to " + dump;
  const DumpFailure failure = dumpFailureOf(said);
  const std::string retry = pathOf(plan, kRetrySuffix);
  std::string count;
  platform::readFileStart(retry, count, 8);
  const int attempts = 1 + std::atoi(count.c_str());
  if (failure.programs || attempts >= kMostDumpAttempts) {
    platform::removeFile(retry);
    giveUp(plan, why,
           failure.lastWords.empty()
               ? formatText(loadMessage(MessageId::ArchiveDumpStopped), attempts, 0)
               : formatText(loadMessage(MessageId::ArchiveDumpFailed), failure.lastWords.c_str()));
    return false;
  }
  platform::writeFile(retry, std::to_string(attempts));
  note(plan, [&] {
    return why + ", for a reason outside the program (attempt " + std::to_string(attempts) +
           " of " + std::to_string(kMostDumpAttempts) + "): this start records the classes again";
  });
  return true;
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

}  // namespace

bool settleDump(const ClassDataArchivePlan& plan) {
  if (platform::fileStamp(pathOf(plan, kFailedSuffix)).kind != platform::FileKind::Missing) {
    note(plan, [&] {
      return "an earlier attempt made no archive for this class path and runtime; remove " +
             pathOf(plan, kFailedSuffix) + " to try again: off";
    });
    return false;
  }
  platform::FileLock dumping;
  if (!dumping.acquire(pathOf(plan, kLockSuffix))) {
    note(plan, [&] { return "a background process is writing the archive: off this time"; });
    return false;
  }
  const std::string list = pathOf(plan, kListSuffix);
  if (platform::fileStamp(list).kind == platform::FileKind::Missing) {
    return true;
  }
  const std::string dump = pathOf(plan, kDumpSuffix);
  const platform::FileStamp written = platform::fileStamp(dump);
  const std::string said = takeLog(plan, pathOf(plan, kDumpLogSuffix), "the archive's dump said");
  platform::removeFile(list);
  if (written.kind != platform::FileKind::Regular || !startsWithMagic(dump)) {
    platform::removeFile(dump);
    return tryAgain(plan, said, dump);
  }
  platform::removeFile(pathOf(plan, kRetrySuffix));
  const std::string name = archiveName(plan.stem, written);
  if (!platform::replaceFile(dump, joinPath(plan.folder, name))) {
    platform::removeFile(dump);
    note(plan, [&] { return "cannot rename " + dump + " to " + name; });
    return true;
  }
  note(plan, [&] { return "created " + joinPath(plan.folder, name); });
  removeOthers(plan, name, written.modified);
  return true;
}

void concludeAtProcessExit(ClassDataArchivePlan& plan) {
  static const bool registered = std::atexit(concludeAtExit) == 0;
  if (registered) {
    exitingPlan.store(&plan);
  }
}

std::string javaCommand(const std::string& home) {
  const std::string bin = joinPath(home, "bin");
  for (const char* name : {"java.exe", "java"}) {
    std::string path = joinPath(bin, name);
    if (platform::fileStamp(path).kind == platform::FileKind::Regular) {
      return path;
    }
  }
  return {};
}

std::vector<std::string> dumpCommand(const ClassDataArchivePlan& plan,
                                     const std::vector<std::string>& options, int feature,
                                     const std::string& classPath, const std::string& java) {
  std::vector<std::string> command{java};
  const std::vector<std::string> kept = dumpOptions(options);
  command.insert(command.end(), kept.begin(), kept.end());
  command.emplace_back("-Xshare:dump");
  if (feature >= kFirstLinkingRelease) {
    command.emplace_back("-XX:+AOTClassLinking");
  }
  command.push_back("-XX:SharedClassListFile=" + pathOf(plan, kListSuffix));
  command.push_back("-XX:SharedArchiveFile=" + pathOf(plan, kDumpSuffix));
  command.emplace_back("-cp");
  command.push_back(classPath);
  return command;
}

}  // namespace archive

// The launcher's own end of the VM lives beside the exit handler: once the
// archive is concluded here, the handler must no longer reach a plan that
// the start is about to let go of.
void finishClassDataArchive(ClassDataArchivePlan& plan, bool vmRan) {
  if (plan.classListPath.empty() && plan.markerPath.empty()) {
    return;
  }
  archive::concludeArchive(plan, vmRan);
  archive::exitingPlan.store(nullptr);
}

}  // namespace launcher
