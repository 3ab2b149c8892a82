/*
 * Prunes the class-data archive's cache folder by file name. Each name is reduced to its stem with
 * ownStem, and the stem and suffix decide whether the file goes. tidy runs before a start decides:
 * it handles markers left by starts that died and stems whose used or failed note is older than 30
 * days. clearOtherAttempts removes the unfinished dump files of other stems once it holds their
 * lock, and removeOthers deletes the files of other stems in the slot after a new archive is
 * published.
 */
#include "archive/archive_cleanup.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_files.h"
#include "core/messages.h"
#include "platform/background.h"
#include "platform/cache_files.h"
#include "platform/files.h"

namespace launcher::archive {

namespace {

// Temporary files that a start left behind (it was killed, or the machine
// went down) are removed once they are this old; younger ones may belong
// to a start that is still running.
constexpr std::int64_t kDayNanoseconds = 24LL * 60 * 60 * 1000000000;
constexpr std::int64_t kStaleNanoseconds = kDayNanoseconds;
// An archive that no start used for this long is removed with its notes.
constexpr std::int64_t kUnusedNanoseconds = 30 * kDayNanoseconds;

// Being able to lock the marker means no running start holds it. A marker of another stem just
// goes with its log. A marker of the plan's own stem also removes every archive recorded for this
// stem and, through giveUp, marks the stem failed so that it is not dumped again.
void endedAbnormally(const ClassDataArchivePlan& plan, const std::string& name,
                     const std::string& path) {
  platform::FileLock running;
  // A marker that cannot be locked still belongs to a running start, so its files stay.
  if (!running.acquire(path)) {
    return;
  }
  running.release();
  const std::string stem = ownStem(name);
  // tidy passes only names ending in kMarkerSuffix, so cutting that suffix and adding kLogSuffix
  // gives the same start's VM log.
  const std::string log = path.substr(0, path.size() - kMarkerSuffix.size()) + kLogSuffix;
  if (stem != plan.stem) {
    platform::removeFile(path);
    platform::removeFile(log);
    return;
  }
  takeLog(plan, log, "the VM said before it ended");
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  for (const std::string& other : names) {
    Recorded record;
    // Only names that parse as this stem's archive match; its notes and temporary files are left
    // to the other paths.
    if (recorded(other, plan.stem, record)) {
      platform::removeFile(joinPath(plan.folder, other));
    }
  }
  platform::removeFile(path);
  giveUp(plan, "the last start that used the archive did not end normally; it is removed",
         loadMessage(MessageId::ArchiveUseEnded));
}

void removeStem(const ClassDataArchivePlan& plan, const std::string& stem,
                const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (ownStem(name) == stem) {
      platform::removeFile(joinPath(plan.folder, name));
    }
  }
  // The text says 30 days to match kUnusedNanoseconds; a change to that constant should change
  // this note too.
  note(plan, [&] { return "removed the files of " + stem + ", unused for 30 days"; });
}

}  // namespace

void removeOthers(const ClassDataArchivePlan& plan, const std::string& keep, std::int64_t now) {
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  for (const std::string& name : names) {
    const std::string stem = ownStem(name);
    // Skipped: names outside the slot, names ownStem cannot parse, the plan's own stem and the
    // archive just published.
    if (!name.starts_with(plan.slotPrefix) || stem.empty() || stem == plan.stem || name == keep) {
      continue;
    }
    const std::string path = joinPath(plan.folder, name);
    const std::int64_t modified = platform::fileStamp(path).modified;
    const bool finished = name.ends_with(kExtension) || name.ends_with(kFailedSuffix) ||
                          name.ends_with(kUsedSuffix) || name.ends_with(kLockSuffix);
    // Archives, notes and locks go if they are not newer than `now`, the new archive's
    // modification time, so a concurrent start's later archive survives. Lists, dumps, logs and
    // markers are treated as temporary and wait a day.
    if (finished ? modified <= now : modified < now - kStaleNanoseconds) {
      platform::removeFile(path);
    }
  }
}

void tidy(const ClassDataArchivePlan& plan) {
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  const std::int64_t now = platform::currentTime();
  for (const std::string& name : names) {
    const std::string path = joinPath(plan.folder, name);
    // Markers count only within this slot, while used and failed notes of any stem in the folder
    // can age out.
    if (name.ends_with(kMarkerSuffix) && name.starts_with(plan.slotPrefix)) {
      endedAbnormally(plan, name, path);
    } else if (name.ends_with(kUsedSuffix) || name.ends_with(kFailedSuffix)) {
      const std::string stem = ownStem(name);
      // For example, a used note last touched 31 days ago is older than now minus 30 days, so all
      // of that stem's files go.
      if (!stem.empty() && platform::fileStamp(path).modified < now - kUnusedNanoseconds) {
        removeStem(plan, stem, names);
      }
    }
  }
  // The size is summed inside the lambda, after the removals, so it counts what remains; the
  // folder is listed again only when note calls it.
  note(plan, [&] {
    std::uint64_t bytes = 0;
    names.clear();
    platform::listFolder(plan.folder, names);
    for (const std::string& name : names) {
      bytes += platform::fileStamp(joinPath(plan.folder, name)).size;
    }
    return "the cache folder " + plan.folder + " holds " + std::to_string(bytes) + " bytes";
  });
}

void clearOtherAttempts(const ClassDataArchivePlan& plan) {
  std::vector<std::string> names;
  platform::listFolder(plan.folder, names);
  std::set<std::string> stems;
  for (const std::string& name : names) {
    const std::string stem = ownStem(name);
    // The character after the stem must be a dot followed by a non-digit. A digit there is a
    // process id, and those files belong to one start.
    if (name.starts_with(plan.slotPrefix) && !stem.empty() && stem != plan.stem &&
        !name.ends_with(kExtension) && !name.ends_with(kUsedSuffix) &&
        name.compare(stem.size(), 1, ".") == 0 &&
        std::isdigit(static_cast<unsigned char>(name[stem.size() + 1])) == 0) {
      stems.insert(stem);
    }
  }
  for (const std::string& stem : stems) {
    const std::string lock = joinPath(plan.folder, stem + kLockSuffix);
    platform::FileLock dumping;
    // A held lock means a dump is at work, and its files stay.
    if (!dumping.acquire(lock)) {
      continue;
    }
    for (const std::string& suffix :
         {kListSuffix, kDumpSuffix, kDumpLogSuffix, kFailedSuffix, kRetrySuffix}) {
      platform::removeFile(joinPath(plan.folder, stem + suffix));
    }
    // The lock file goes last, while this start still holds it.
    platform::removeFile(lock);
    note(plan, [&] { return "removed what " + stem + " left unfinished"; });
  }
}

}  // namespace launcher::archive
