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
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/posix/opened_file.h"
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

// Makes one folder below the open folder `parent`, private whatever the
// umask: mkdir takes the umask's bits away, and an odd umask (0200) would
// leave a folder its owner cannot use. False when something of that name
// is there already.
bool createPrivateFolder(int parent, const char* name) {
  if (mkdirat(parent, name, kPrivateFolder) != 0) {
    return false;
  }
  const FileDescriptor folder(
      openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return folder.isOpen() && fchmod(folder.get(), kPrivateFolder) == 0;
}

// Creates the missing parents of `folder` and the folder itself, outermost
// first. A fresh account may have no ~/.config yet: the first program that
// writes there makes it. What is made here is checked by the walk that
// follows, like everything else.
void createMissingLevels(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string level = folder.substr(0, slash);
    struct stat status {};
    if (lstat(level.c_str(), &status) != 0 && errno == ENOENT) {
      createPrivateFolder(AT_FDCWD, level.c_str());
    }
    if (slash == std::string::npos) {
      return;
    }
  }
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The names of a path's levels, empty ones and "." left out.
std::deque<std::string> namesOf(const std::string& path) {
  std::deque<std::string> names;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at && path.compare(at, end - at, ".") != 0) {
      names.push_back(path.substr(at, end - at));
    }
    at = end + 1;
  }
  return names;
}

TrustVerdict cannotOpen(const std::string& shown, int code) {
  return code == ENOENT
             ? TrustVerdict{Trust::Missing, shown + " does not exist"}
             : TrustVerdict{Trust::Refused, shown + " cannot be looked at: " + std::strerror(code)};
}

// One level opened without following a link, as a handle that names it and
// reads nothing, with what it is.
struct Level {
  FileDescriptor handle;
  struct stat status {};
};

bool openLevel(int parent, const std::string& name, Level& level, int& code) {
  level.handle = FileDescriptor(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!level.handle.isOpen() || fstat(level.handle.get(), &level.status) != 0) {
    code = errno;
    return false;
  }
  return true;
}

// The walk holds every folder it has passed open, from the root of the file
// system down, and takes each next level relative to the one before: a name
// that another user renames after its folder was checked cannot make the
// walk go elsewhere, and the last level is used through what was checked.
class Walk {
public:
  // Reaches `base` from the root. Links on the way are followed when they
  // belong to the user or root, since only the owner of the folder that
  // holds a link can replace it; every folder they lead through is checked
  // like the others. The base itself is reported by the name it was given.
  TrustVerdict reachBase(const std::string& base) {
    constexpr int kMostLinks = 40;  // the kernel's own limit for one path
    Level root;
    root.handle = FileDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root.handle.isOpen() || fstat(root.handle.get(), &root.status) != 0) {
      return cannotOpen("/", errno);
    }
    folders_.push_back({std::move(root.handle), "/"});
    std::deque<std::string> names = namesOf(base);
    std::string problem =
        problemOf(names.empty() ? base : "/", root.status, PathKind::Folder, !names.empty());
    for (int links = 0; problem.empty() && !names.empty();) {
      const std::string name = names.front();
      names.pop_front();
      if (name == "..") {
        if (folders_.size() > 1) {
          folders_.pop_back();
        }
        continue;
      }
      const bool isBase = names.empty();
      const std::string shown = isBase ? base : joined(folders_.back().path, name);
      Level level;
      int code = 0;
      if (!openLevel(folders_.back().handle.get(), name, level, code)) {
        return cannotOpen(shown, code);
      }
      if (S_ISLNK(level.status.st_mode)) {
        if (!trustedOwner(level.status.st_uid)) {
          return {Trust::Refused, shown + " is a symbolic link that belongs to another user (uid " +
                                      std::to_string(level.status.st_uid) + ")"};
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(level.handle.get(), "", target.data(), target.size());
        if (length <= 0 || ++links > kMostLinks) {
          return {Trust::Refused, shown + " is a symbolic link that cannot be followed"};
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() == '/') {
          folders_.resize(1);
        }
        const std::deque<std::string> more = namesOf(target);
        names.insert(names.begin(), more.begin(), more.end());
        continue;
      }
      problem = problemOf(shown, level.status, PathKind::Folder, !isBase);
      folders_.push_back({std::move(level.handle), joined(folders_.back().path, name)});
    }
    return problem.empty() ? TrustVerdict{Trust::Trusted, {}}
                           : TrustVerdict{Trust::Refused, problem};
  }

  // Goes one level down to `name`, named `shown` in reasons. Below the
  // base no level may be a link. With `create` a missing folder is made
  // first; with `makePrivate` the level, a folder of the user's own, loses
  // the group's and others' bits.
  TrustVerdict descend(const std::string& name, const std::string& shown, PathKind kind, bool last,
                       bool create, bool makePrivate) {
    const int parent = folders_.back().handle.get();
    if (create) {
      createPrivateFolder(parent, name.c_str());
    }
    Level level;
    int code = 0;
    if (!openLevel(parent, name, level, code)) {
      return cannotOpen(shown, code);
    }
    if (S_ISLNK(level.status.st_mode)) {
      return {Trust::Refused, shown + " is a symbolic link"};
    }
    const std::string problem = problemOf(shown, level.status, kind, !last);
    if (!problem.empty()) {
      return {Trust::Refused, problem};
    }
    if (makePrivate) {
      closeToOthers(parent, name, level.status);
    }
    last_ = level.status;
    folders_.push_back({std::move(level.handle), joined(folders_.back().path, name)});
    return {Trust::Trusted, {}};
  }

  // Opens the last level reached, a regular file, for reading; the file
  // opened must be the one that was checked. 0, or why it could not be.
  int openLast(FileDescriptor& file) const {
    if (folders_.size() < 2) {
      return EISDIR;
    }
    const Folder& level = folders_.back();
    const Folder& parent = folders_[folders_.size() - 2];
    const std::string name = level.path.substr(level.path.rfind('/') + 1);
    file = FileDescriptor(
        openat(parent.handle.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || fstat(file.get(), &status) != 0) {
      return errno;
    }
    return status.st_dev == last_.st_dev && status.st_ino == last_.st_ino ? 0 : ESTALE;
  }

private:
  // Takes group and other bits off a folder of the user's own.
  static void closeToOthers(int parent, const std::string& name, const struct stat& checked) {
    const FileDescriptor folder(
        openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (folder.isOpen() && fstat(folder.get(), &status) == 0 && status.st_ino == checked.st_ino &&
        status.st_dev == checked.st_dev && status.st_uid == geteuid() &&
        (status.st_mode & 077) != 0) {
      (void)fchmod(folder.get(), kPrivateFolder);
    }
  }

  struct Folder {
    FileDescriptor handle;
    std::string path;  // with links resolved
  };
  std::vector<Folder> folders_;
  struct stat last_ {};
};

// Checks every level from the root of the file system down to `path`,
// creating missing folders below the base with `create`. With `file` the
// last level, a regular file, is opened for reading through the walk.
TrustVerdict walk(const std::string& givenBase, const std::string& path, PathKind kind, bool create,
                  bool makePrivate, FileDescriptor* file = nullptr) {
  // A trailing slash would follow a link at the base's own level.
  std::string base = givenBase;
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  if (base.empty() || base.front() != '/' || path.compare(0, base.size(), base) != 0 ||
      (path.size() > base.size() && path[base.size()] != '/' && base != "/")) {
    return {Trust::Refused, path + " does not lie below " + givenBase};
  }
  if (create) {
    createMissingLevels(base);
  }
  Walk walk;
  TrustVerdict verdict = walk.reachBase(base);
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
    verdict = walk.descend(name, current, last ? kind : PathKind::Folder, last, create,
                           last && makePrivate);
  }
  if (verdict.trust == Trust::Trusted && file != nullptr) {
    const int code = walk.openLast(*file);
    if (code == ESTALE) {
      return {Trust::Refused, path + " was replaced while it was checked"};
    }
    if (code != 0) {
      return cannotOpen(path, code);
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

TrustVerdict readTrustedFile(const std::string& base, const std::string& path, std::string& content,
                             std::size_t limit) {
  content.clear();
  FileDescriptor file;
  TrustVerdict verdict = walk(base, path, PathKind::File, false, false, &file);
  if (verdict.trust != Trust::Trusted) {
    return verdict;
  }
  SystemError error;
  if (!readOpenedFile(file.get(), content, limit, &error)) {
    content.clear();
    return {Trust::Missing, path + " cannot be read: " + error.detail};
  }
  return verdict;
}

}  // namespace launcher::platform
