// Files the launcher keeps for itself in the per-user cache folder, and the
// facts about other files that tell whether what it keeps is still current.
//
//   FileStamp jar = fileStamp("/opt/app/app.jar");
//   if (jar.kind == FileKind::Regular) { /* jar.size, jar.modified */ }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::platform {

// What a path names (links followed), with the size and the modification
// time of what it names. A path that cannot be looked at counts as missing.
enum class FileKind { Missing, Regular, Folder, Other };
struct FileStamp {
  FileKind kind = FileKind::Missing;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970 (UTC)
};
FileStamp fileStamp(const std::string& path);

// The folder below which per-user caches are kept: $XDG_CACHE_HOME, else
// ~/.cache on Linux; %LOCALAPPDATA% on Windows. Empty when the environment
// names none.
std::string cacheBaseFolder();

// The names of the entries of a folder, without "." and "..".
bool listFolder(const std::string& folder, std::vector<std::string>& names);

// Creates an empty file, readable and writable by this user; false when
// something of that name is there already or the folder takes no new file.
bool createNewFile(const std::string& path);

// Renames `from` to `to` in one step, replacing a file of that name: anyone
// who opens `to` gets the old file or the new one, never a part of either.
bool replaceFile(const std::string& from, const std::string& to);

bool removeFile(const std::string& path);

// At most the first `count` bytes of the regular file at `path`.
bool readFileStart(const std::string& path, std::string& content, std::size_t count);

}  // namespace launcher::platform
