// The trust rule on Linux, as OpenSSH applies it to ~/.ssh: every level
// from the base down belongs to the effective user or to root, and nobody
// else may write it. A level its group may write passes when that group is
// its owner's private group (the user's own name and id, nobody else in
// it), as a umask of 002 leaves folders on systems that give every user
// one. Once that holds, no other user can change any name on the way, so
// the paths checked here stay what they were when they are opened later.
#include "platform/trust.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/owners.h"

namespace launcher::platform {

namespace {

constexpr mode_t kPrivateFolder = 0700;

bool trustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// Calls a reentrant lookup of the passwd or group database with a buffer
// that grows while the entry does not fit; false when there is no entry.
template <typename Entry, typename Lookup>
bool lookUp(Entry& entry, std::vector<char>& buffer, Lookup lookup) {
  constexpr std::size_t kLargestBuffer = std::size_t{1} << 20;
  for (buffer.resize(4096); buffer.size() <= kLargestBuffer; buffer.resize(buffer.size() * 2)) {
    Entry* found = nullptr;
    const int result = lookup(&entry, buffer.data(), buffer.size(), &found);
    if (result != ERANGE) {
      return result == 0 && found != nullptr;
    }
  }
  return false;
}

// True when `group` is the private group of the user `owner`: it has the
// user's name and id, is the user's primary group, and holds nobody else,
// neither as a member nor as anyone else's primary group.
bool isPrivateGroup(uid_t owner, gid_t group) {
  if (group != owner) {
    return false;
  }
  struct passwd user {};
  std::vector<char> userBuffer;
  const bool userFound = lookUp(
      user, userBuffer, [owner](passwd* out, char* buffer, std::size_t size, passwd** found) {
        return getpwuid_r(owner, out, buffer, size, found);
      });
  if (!userFound || user.pw_gid != group) {
    return false;
  }
  struct group entry {};
  std::vector<char> groupBuffer;
  const bool groupFound =
      lookUp(entry, groupBuffer,
             [group](struct group* out, char* buffer, std::size_t size, struct group** found) {
               return getgrgid_r(group, out, buffer, size, found);
             });
  if (!groupFound || std::strcmp(entry.gr_name, user.pw_name) != 0) {
    return false;
  }
  for (char** member = entry.gr_mem; *member != nullptr; ++member) {
    if (std::strcmp(*member, user.pw_name) != 0) {
      return false;
    }
  }
  bool alone = true;
  setpwent();
  while (const passwd* other = getpwent()) {
    if (other->pw_gid == group && other->pw_uid != owner) {
      alone = false;
      break;
    }
  }
  endpwent();
  return alone;
}

// What is wrong with one level (links not followed), empty when nothing is.
// A folder on the way to the last level may be one that others write when
// it is sticky, as /tmp is: nobody but an entry's owner can rename or
// remove the entry.
std::string problemOf(const std::string& path, const struct stat& status, PathKind kind,
                      bool onTheWay = false) {
  if (!trustedOwner(status.st_uid)) {
    return path + " belongs to another user (uid " + std::to_string(status.st_uid) + ")";
  }
  if (onTheWay && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0) {
    return {};
  }
  if ((status.st_mode & S_IWOTH) != 0) {
    return path + " can be written by every user";
  }
  if ((status.st_mode & S_IWGRP) != 0 && !isPrivateGroup(status.st_uid, status.st_gid)) {
    return path + " can be written by its group";
  }
  if (kind == PathKind::Folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) {
    return path + (kind == PathKind::Folder ? " is no folder" : " is no regular file");
  }
  return {};
}

// lstat, or the verdict on a level that cannot be looked at.
bool look(const std::string& path, struct stat& status, TrustVerdict& verdict) {
  if (lstat(path.c_str(), &status) == 0) {
    return true;
  }
  const int code = errno;
  verdict = code == ENOENT ? TrustVerdict{Trust::Missing, path + " does not exist"}
                           : TrustVerdict{Trust::Refused,
                                          path + " cannot be looked at: " + std::strerror(code)};
  return false;
}

// Makes one folder, private whatever the umask: mkdir takes the umask's
// bits away, and an odd umask (0200) would leave a folder its owner cannot
// use. False when something of that name is there already.
bool createPrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), kPrivateFolder) != 0) {
    return false;
  }
  const FileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return folder.isOpen() && fchmod(folder.get(), kPrivateFolder) == 0;
}

// Takes group and other bits off a folder of the user's own.
void makeFolderPrivate(const std::string& path) {
  const FileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (folder.isOpen() && fstat(folder.get(), &status) == 0 && status.st_uid == geteuid() &&
      (status.st_mode & 077) != 0) {
    (void)fchmod(folder.get(), kPrivateFolder);
  }
}

// Creates the missing parents of `folder`, outermost first. A fresh
// account may have no ~/.config yet: the first program that writes there
// makes it.
void createMissingParents(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    struct stat status {};
    const std::string parent = folder.substr(0, slash);
    if (lstat(parent.c_str(), &status) != 0 && errno == ENOENT) {
      createPrivateFolder(parent);
    }
  }
}

// The base may be a link (~/.config kept among other dotfiles and linked
// into place) when the link and the folder it leads to both pass.
TrustVerdict checkBase(const std::string& base) {
  TrustVerdict verdict{Trust::Trusted, {}};
  struct stat status {};
  if (!look(base, status, verdict)) {
    return verdict;
  }
  if (S_ISLNK(status.st_mode)) {
    if (!trustedOwner(status.st_uid)) {
      return {Trust::Refused, base + " is a symbolic link that belongs to another user (uid " +
                                  std::to_string(status.st_uid) + ")"};
    }
    if (stat(base.c_str(), &status) != 0) {
      const int code = errno;
      return {code == ENOENT ? Trust::Missing : Trust::Refused,
              base + " is a symbolic link that leads nowhere: " + std::strerror(code)};
    }
  }
  const std::string problem = problemOf(base, status, PathKind::Folder);
  return problem.empty() ? verdict : TrustVerdict{Trust::Refused, problem};
}

TrustVerdict walk(const std::string& givenBase, const std::string& path, PathKind kind, bool create,
                  bool makePrivate) {
  // A trailing slash would make lstat follow a link.
  std::string base = givenBase;
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  if (base.empty() || path.compare(0, base.size(), base) != 0 ||
      (path.size() > base.size() && path[base.size()] != '/' && base != "/")) {
    return {Trust::Refused, path + " does not lie below " + givenBase};
  }
  if (create) {
    createMissingParents(base);
    createPrivateFolder(base);
  }
  TrustVerdict verdict = checkBase(base);
  std::string current = base;
  // The root's own slash is the one before the first level's name.
  std::size_t at = base == "/" ? 0 : base.size();
  while (verdict.trust == Trust::Trusted && at < path.size()) {
    const std::size_t end = std::min(path.find('/', at + 1), path.size());
    const std::string name = path.substr(at + 1, end - at - 1);
    at = end;
    if (name.empty()) {
      continue;  // an empty product name gives two slashes in a row
    }
    current += (current == "/" ? "" : "/") + name;
    if (name == "." || name == "..") {
      std::string reason = current;
      reason += " leads outside ";
      reason += base;
      return {Trust::Refused, reason};
    }
    const bool last = at >= path.size();
    const PathKind levelKind = last ? kind : PathKind::Folder;
    if (create) {
      createPrivateFolder(current);
    }
    struct stat status {};
    if (!look(current, status, verdict)) {
      break;
    }
    if (S_ISLNK(status.st_mode)) {
      return {Trust::Refused, current + " is a symbolic link"};
    }
    std::string problem = problemOf(current, status, levelKind, !last);
    if (!problem.empty()) {
      return {Trust::Refused, problem};
    }
    if (last && makePrivate) {
      makeFolderPrivate(current);
    }
  }
  return verdict;
}

}  // namespace

TrustVerdict checkTrusted(const std::string& base, const std::string& path, PathKind kind) {
  return walk(base, path, kind, false, false);
}

TrustVerdict makeTrustedFolder(const std::string& base, const std::string& folder,
                               bool makePrivate) {
  return walk(base, folder, PathKind::Folder, true, makePrivate);
}

}  // namespace launcher::platform
