// What the class-data archive's cache folder sheds: the files of other
// archives of the same executable and runtime, what starts that were
// killed left behind, and the archives that no start used for 30 days.
//
//   tidy(plan);                                 // before the start decides
//   removeOthers(plan, name, written.modified);  // once a new archive is in place
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_plan.h"

namespace launcher::archive {

// Removes the files of the plan's slot that belong to other archives than
// `keep`'s: the archives and notes of an older class path, runtime or
// parameters, when they are not newer than `now`, and their temporary
// files a day later. Of two starts that publish at once, the later archive
// stays: each start removes only what is older than its own.
void removeOthers(const ClassDataArchivePlan& plan, const std::string& keep, std::int64_t now);

// Looks after what earlier starts left in the cache folder: the markers
// of starts that used the archive and did not come to their end (the
// archive goes, and is not made again), and the archives and notes that
// no start used for a month. The trace says how much the folder holds.
void tidy(const ClassDataArchivePlan& plan);

// A new archive is about to take the slot: what earlier attempts with
// another class path, runtime or parameters left unfinished goes now
// (their class lists, dumps, logs, notes and locks), so that a program
// whose parameters change from start to start does not fill the cache.
// An archive that is done stays until the new one replaces it, and a
// dump at work keeps its files.
void clearOtherAttempts(const ClassDataArchivePlan& plan);

}  // namespace launcher::archive
