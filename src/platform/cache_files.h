// Files the launcher keeps for itself in the per-user cache folder, and the
// facts about other files that tell whether what it keeps is still current.
// Folder listings (platform/files.h) and partial reads
// (platform/file_reader.h) serve it as well.
//
//   FileStamp jar = fileStamp("/opt/app/app.jar");
//   if (jar.kind == FileKind::Regular) { /* jar.size, jar.modified */ }
#pragma once

#include <cstdint>
#include <string>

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

// The time now, as FileStamp counts it.
std::int64_t currentTime();

// The folder below which per-user caches are kept: $XDG_CACHE_HOME, else
// ~/.cache on Linux; %LOCALAPPDATA% on Windows. Empty when the environment
// names none.
std::string cacheBaseFolder();

// Creates an empty file, readable and writable by this user; false when
// something of that name is there already or the folder takes no new file.
bool createNewFile(const std::string& path);

// Renames `from` to `to` in one step, replacing a file of that name: anyone
// who opens `to` gets the old file or the new one, never a part of either.
bool replaceFile(const std::string& from, const std::string& to);

bool removeFile(const std::string& path);

}  // namespace launcher::platform
