// The files of the class-data archive in its cache folder: their names, the
// stamp an archive's name records, the notes and logs that starts leave
// beside it, and the trace lines of the archive's decision.
//
//   const std::string list = pathOf(plan, kListSuffix);
//   note(plan, [&] { return "removed " + list; });
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_plan.h"
#include "core/trace.h"
#include "platform/cache_files.h"

namespace launcher::archive {

// The suffixes of the files that belong to an archive's stem: the archive
// itself, a start's notes and locks, and what the dump reads and writes.
inline const std::string kExtension = ".jsa";
inline const std::string kFailedSuffix = ".failed";
inline const std::string kLockSuffix = ".lock";
inline const std::string kListSuffix = ".classlist";
inline const std::string kDumpSuffix = ".dump";
inline const std::string kDumpLogSuffix = ".dump.log";
inline const std::string kMarkerSuffix = ".running";
inline const std::string kUsedSuffix = ".used";
inline const std::string kLogSuffix = ".log";
inline const std::string kRetrySuffix = ".retry";

// The lowest `digits` hexadecimal digits of `value`, with leading zeros. The
// launcher formats no text through printf, whose machinery would be the
// largest part of a small executable.
std::string hex(std::uint64_t value, int digits);

// A part of a file name made of characters that every file system takes.
std::string namePart(const std::string& text);

// The runtime's version as a part of the archive's name, for people to read.
// Names are taken apart at their dashes, so a version that holds one
// ("17-ea") has it turned into an underscore: the name's layout never
// depends on what the version text holds.
std::string versionPart(const std::string& version);

std::string stampText(const platform::FileStamp& stamp);

std::string joinPath(const std::string& folder, const std::string& name);

// The executable's file name without its extension.
std::string executableName(const std::string& modulePath);

// True when the file starts with the archive's magic number, which the VM
// writes in the machine's byte order: little-endian wherever the launcher
// runs.
bool startsWithMagic(const std::string& path);

// What an archive's name records of the file the dump left:
// "<stem>-<size>-<modification time>.jsa". A change to either (a copy, a
// write into it, a truncation) tells that the archive is no longer the one
// the dump wrote.
struct Recorded {
  std::uint64_t size = 0;
  std::uint64_t modified = 0;
};

bool recorded(const std::string& name, const std::string& stem, Recorded& record);

std::string archiveName(const std::string& stem, const platform::FileStamp& stamp);

// The stem of a file the launcher makes in a cache folder,
// "<executable>-<slot>-<version>-<fingerprint>" with one of its suffixes
// (after the id of the process that made it, for a start's own files) or an
// archive's size and time; empty for any other name. The folder may be
// shared with other programs (a product name may name any folder), so
// nothing is removed that does not match this exactly.
std::string ownStem(const std::string& name);

// One line of the decision trace, built only when the trace is on.
template <typename MakeLine>
void note(const ClassDataArchivePlan& plan, MakeLine&& makeLine) {
  trace(plan.trace, [&] { return "class data archive: " + std::string(makeLine()); });
}

// What the VM wrote to a log of the cache folder, line by line into the
// trace; the log is removed, and what it said returned.
std::string takeLog(const ClassDataArchivePlan& plan, const std::string& path,
                    const std::string& what);

std::string pathOf(const ClassDataArchivePlan& plan, const std::string& suffix);

// Notes that the archive of this name is not to be tried again, and why:
// `why` in the trace, and `reason` to the user, once, by the start that
// writes the note. A start that is slower than it was would otherwise
// leave the user guessing for a month.
void giveUp(const ClassDataArchivePlan& plan, const std::string& why, const std::string& reason);

}  // namespace launcher::archive
