/*
 * Builds and parses the file names of the archive cache and does small file chores shared by the
 * archive code. A name is a stem plus a fixed suffix (pathOf), or for a finished archive the stem
 * plus its size and modification time (archiveName). ownStem and recorded reverse these, so the
 * cleanup code can tie any file in the folder to its stem. takeLog copies a log into the trace and
 * deletes it, and giveUp creates the failed note that stops later starts from trying again.
 */
#include "archive/archive_files.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/messages.h"
#include "platform/file_reader.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher::archive {

namespace {

// The first four bytes of a complete static archive. The VM writes the
// header last, after everything it describes.
constexpr std::uint32_t kMagic = 0xf00baba2U;

// takeLog reads at most 64 KiB of a log; the rest goes unread, though the file is still removed.
constexpr std::size_t kLongestLog = std::size_t{64} * 1024;

// A decimal number of at most 19 digits; false for anything else.
bool decimal(const std::string& digits, std::uint64_t& value) {
  // Any 19-digit number is below 2^64, so the loop below cannot overflow.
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

bool hexDigits(const std::string& text, std::size_t at, std::size_t count) {
  // find_first_not_of returns the first non-hex position, which must lie at or past at + count.
  // Uppercase is rejected: "ab12-" at 0 with count 4 gives true.
  return at + count <= text.size() && text.find_first_not_of("0123456789abcdef", at) >= at + count;
}

}  // namespace

std::string hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the last character backward, four bits each, so hex(255, 4) gives "00ff". Bits
  // beyond digits × 4 are dropped.
  for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4U) {
    *at = "0123456789abcdef"[value & 0xfU];
  }
  return text;
}

std::string namePart(const std::string& text) {
  constexpr std::size_t kLongest = 40;
  std::string part;
  // Keeps at most 40 characters and replaces each one outside letters, digits and ". _ - +" with
  // '_', so "a b/c" gives "a_b_c".
  for (const char c : text.substr(0, kLongest)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '+';
    part += plain ? c : '_';
  }
  return part;
}

std::string versionPart(const std::string& version) {
  std::string part = namePart(version);
  // ownStem finds the version by counting dashes from the end, so "21.0.2+13-LTS" must become
  // "21.0.2+13_LTS".
  std::replace(part.begin(), part.end(), '-', '_');
  return part;
}

std::string stampText(const platform::FileStamp& stamp) {
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modified);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder + platform::kDirSeparator + name;
}

std::string executableName(const std::string& modulePath) {
  if (modulePath.empty()) {
    return "launcher";
  }
  std::string name = modulePath.substr(platform::upToLastSeparator(modulePath).size());
  const std::size_t dot = name.rfind('.');
  // A dot at position 0 is not an extension, so ".hidden" stays whole while "app.exe" gives "app".
  if (dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  return name;
}

bool startsWithMagic(const std::string& path) {
  std::string bytes;
  if (!platform::readFileStart(path, bytes, 4) || bytes.size() != 4) {
    return false;
  }
  std::uint32_t value = 0;
  // The bytes are read little-endian, with the fourth byte as the high one.
  for (std::size_t i = 4; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return value == kMagic;
}

bool recorded(const std::string& name, const std::string& stem, Recorded& record) {
  const std::string prefix = stem + "-";
  if (!name.starts_with(prefix) || !name.ends_with(kExtension)) {
    return false;
  }
  const std::string numbers =
      name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
  const std::size_t dash = numbers.find('-');
  // The numbers are split at their first dash: with stem "s", the name "s-123-456" plus kExtension
  // gives size 123 and time 456.
  return dash != std::string::npos && decimal(numbers.substr(0, dash), record.size) &&
         decimal(numbers.substr(dash + 1), record.modified);
}

std::string archiveName(const std::string& stem, const platform::FileStamp& stamp) {
  return stem + "-" + std::to_string(stamp.size) + "-" + std::to_string(stamp.modified) +
         kExtension;
}

std::string ownStem(const std::string& name) {
  std::string stem;
  for (const std::string& suffix :
       {kFailedSuffix, kLockSuffix, kListSuffix, kDumpLogSuffix, kDumpSuffix, kMarkerSuffix,
        kUsedSuffix, kLogSuffix, kRetrySuffix}) {
    // The first matching suffix wins. The length check keeps the stem from being empty.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      stem = name.substr(0, name.size() - suffix.size());
      break;
    }
  }
  // For "x-1-2.jsa", timeDash is 3, sizeDash is 1 and the stem is "x".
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
  // A trailing ".<digits>" is a process id; stripping it maps one start's files to the shared
  // stem.
  if (processDot != std::string::npos && processDot + 1 < stem.size() &&
      stem.find_first_not_of("0123456789", processDot + 1) == std::string::npos) {
    stem.erase(processDot);
  }
  // From the end: 16 hex digits, a version without dashes, 8 hex digits and
  // the executable's name.
  constexpr std::size_t kFingerprint = 16;
  constexpr std::size_t kSlot = 8;
  // An empty result marks a name that is not a cache file; callers skip such names.
  if (stem.size() < kSlot + kFingerprint + 4 ||
      !hexDigits(stem, stem.size() - kFingerprint, kFingerprint) ||
      stem[stem.size() - kFingerprint - 1] != '-') {
    return {};
  }
  const std::size_t versionEnd = stem.size() - kFingerprint - 1;
  // Versions carry no dashes, so the nearest dash before the version ends the 8-hex-digit slot.
  const std::size_t slotEnd = stem.rfind('-', versionEnd - 1);
  if (slotEnd == std::string::npos || slotEnd < kSlot + 2 ||
      !hexDigits(stem, slotEnd - kSlot, kSlot) || stem[slotEnd - kSlot - 1] != '-') {
    return {};
  }
  return stem;
}

std::string takeLog(const ClassDataArchivePlan& plan, const std::string& path,
                    const std::string& what) {
  std::string text;
  // An unreadable log is not noted, but it is still removed and empty text is returned.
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
        // One note per non-empty line, with CR stripped so CRLF logs read the same.
        note(plan, [&] { return std::string(what).append(": ").append(line); });
      }
      at = end + 1;
    }
  }
  platform::removeFile(path);
  return text;
}

std::string pathOf(const ClassDataArchivePlan& plan, const std::string& suffix) {
  return joinPath(plan.folder, plan.stem + suffix);
}

void giveUp(const ClassDataArchivePlan& plan, const std::string& why, const std::string& reason) {
  const std::string failed = pathOf(plan, kFailedSuffix);
  // The user sees the message only when createNewFile reports that it made the file; the trace
  // note below is written either way.
  if (platform::createNewFile(failed)) {
    printNote(formatText(loadMessage(MessageId::ArchiveOff), reason.c_str(), failed.c_str()));
  }
  note(plan, [&] { return why + "; " + failed + " keeps later starts from trying again"; });
}

}  // namespace launcher::archive
