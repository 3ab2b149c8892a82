// The trust rule on Windows. The per-user folders lie in the user's
// profile, which other users cannot write by default; what another user
// could still do there is leave a link (a junction or a symbolic link) or a
// folder of their own, so no level below the base may be a reparse point
// or belong to anyone but the user, the administrators or the system.
// Whether others may write a level is not asked: the profile's access rules
// are inherited, and a file system without owners (FAT) answers nothing.
#include "platform/trust.h"

#include <aclapi.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/windows/described_error.h"
#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

namespace {

// The user the process runs as, as a security identifier.
std::vector<BYTE> processUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return {};
  }
  const KernelHandle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    return {};
  }
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  BYTE buffer[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof buffer;
  return CreateWellKnownSid(type, nullptr, buffer, &size) && EqualSid(sid, buffer);
}

// Empty when the level belongs to the user, the administrators or the
// system, or when the file system keeps no owner.
std::string foreignOwner(const std::wstring& path, const std::string& name) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  const std::unique_ptr<void, decltype(&LocalFree)> owned(descriptor, &LocalFree);
  std::vector<BYTE> user = processUser();
  if (owner == nullptr || (!user.empty() && EqualSid(owner, user.data())) ||
      isWellKnown(owner, WinBuiltinAdministratorsSid) || isWellKnown(owner, WinLocalSystemSid)) {
    return {};
  }
  return name + " belongs to another user";
}

TrustVerdict checkLevel(const std::string& name, PathKind kind, bool linkAllowed) {
  const std::wstring wide = toWide(name);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    return {missing ? Trust::Missing : Trust::Refused,
            name + (missing ? " does not exist"
                            : " cannot be looked at (error " + std::to_string(code) + ")")};
  }
  if (!linkAllowed && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return {Trust::Refused, name + " is a link"};
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (folder != (kind == PathKind::Folder)) {
    return {Trust::Refused, name + (folder ? " is a folder" : " is no folder")};
  }
  std::string problem = foreignOwner(wide, name);
  return problem.empty() ? TrustVerdict{Trust::Trusted, {}}
                         : TrustVerdict{Trust::Refused, std::move(problem)};
}

// A folder made with the default access rules of its parent: below the
// profile, the user's own.
void createFolder(const std::string& name) { CreateDirectoryW(toWide(name).c_str(), nullptr); }

void createMissingParents(const std::string& folder) {
  for (std::size_t at = 0; at < folder.size(); ++at) {
    if (at > 2 && isDirSeparator(folder[at]) && !isDirSeparator(folder[at - 1])) {
      const std::string parent = folder.substr(0, at);
      if (GetFileAttributesW(toWide(parent).c_str()) == INVALID_FILE_ATTRIBUTES) {
        createFolder(parent);
      }
    }
  }
}

TrustVerdict walk(const std::string& givenBase, const std::string& path, PathKind kind,
                  bool create) {
  std::string base = givenBase;
  while (base.size() > 3 && isDirSeparator(base.back())) {
    base.pop_back();
  }
  if (base.empty() || path.compare(0, base.size(), base) != 0 ||
      (path.size() > base.size() && !isDirSeparator(path[base.size()]))) {
    return {Trust::Refused, path + " does not lie below " + givenBase};
  }
  if (create) {
    createMissingParents(base);
    createFolder(base);
  }
  // The base itself may be redirected (a roaming profile's folders often are).
  TrustVerdict verdict = checkLevel(base, PathKind::Folder, true);
  std::size_t at = base.size();
  while (verdict.trust == Trust::Trusted && at < path.size()) {
    std::size_t end = at + 1;
    while (end < path.size() && !isDirSeparator(path[end])) {
      ++end;
    }
    const std::string name = path.substr(at + 1, end - at - 1);
    const std::string current = path.substr(0, end);
    at = end;
    if (name.empty()) {
      continue;
    }
    if (name == "." || name == "..") {
      return {Trust::Refused, current + " leads outside " + base};
    }
    if (create) {
      createFolder(current);
    }
    verdict = checkLevel(current, at >= path.size() ? kind : PathKind::Folder, false);
  }
  return verdict;
}

}  // namespace

TrustVerdict checkTrusted(const std::string& base, const std::string& path, PathKind kind) {
  return walk(base, path, kind, false);
}

// New folders inherit the profile's access rules, which keep other users
// out; there is nothing to take away from an older one.
TrustVerdict makeTrustedFolder(const std::string& base, const std::string& folder,
                               bool /*makePrivate*/) {
  return walk(base, folder, PathKind::Folder, true);
}

// Other users cannot rename anything in the user's profile, where the
// per-user files lie, so the file is read by its name once it has passed.
TrustVerdict readTrustedFile(const std::string& base, const std::string& path, std::string& content,
                             std::size_t limit) {
  content.clear();
  TrustVerdict verdict = checkTrusted(base, path, PathKind::File);
  SystemError error;
  if (verdict.trust == Trust::Trusted && !readFile(path, content, limit, &error)) {
    content.clear();
    return {Trust::Missing, path + " cannot be read: " +
                                describedError(static_cast<unsigned long>(error.code)).detail};
  }
  return verdict;
}

}  // namespace launcher::platform
