// Which per-user files and folders the launcher trusts. A "JRE Path" names
// a library the launcher loads, and a class-data archive holds classes the
// VM runs: a file that another user can write, swap or point elsewhere would
// run that user's code in this user's process. Such a file is treated as if
// it were not there.
//
//   const TrustVerdict verdict = checkTrusted(base, path, PathKind::File);
//   if (verdict.trust == Trust::Refused) { /* trace verdict.reason; go on without it */ }
#pragma once

#include <cstddef>
#include <string>

namespace launcher::platform {

enum class Trust { Trusted, Missing, Refused };
enum class PathKind { File, Folder };

struct TrustVerdict {
  Trust trust = Trust::Missing;
  // Why the path is missing or refused, naming the level at fault:
  // "/home/o/.config belongs to another user (uid 1001)".
  std::string reason;
};

// Checks `path`, which is `base` or lies below it. On Linux every level
// from the root of the file system down to `path` must belong to the
// effective user (or to root) and be writable by nobody else, except that
// a folder on the way that others may write passes when it is sticky (as
// /tmp is); a level below the base must be no symbolic link, while links
// above it and at it count by the link and by every folder they lead
// through. On Windows no level below the base may be a link (a reparse
// point) or belong to another user. A path with a "." or ".." level below
// the base is refused: it could lead outside.
TrustVerdict checkTrusted(const std::string& base, const std::string& path, PathKind kind);

// Creates what is missing of `folder` and checks it as checkTrusted does:
// the base with its missing parents, then each level below it. Every
// folder made here is private to the user (0700 on Linux, whatever the
// umask). With `makePrivate` the last level, when it belongs to the user,
// is made private as well if an older start left it open to reading.
TrustVerdict makeTrustedFolder(const std::string& base, const std::string& folder,
                               bool makePrivate = false);

// Checks the file at `path` as checkTrusted does and reads it whole into
// `content` through what was checked: on Linux each level is held open
// while the next is looked at, so that a name swapped meanwhile cannot
// lead the read elsewhere. A file that cannot be read, or holds more than
// `limit` bytes, counts as missing, and the reason says why.
TrustVerdict readTrustedFile(const std::string& base, const std::string& path, std::string& content,
                             std::size_t limit);

}  // namespace launcher::platform
