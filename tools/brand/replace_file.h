// Replacing a file whole or not at all, as editors save: the new content
// goes to a new file beside the old one, is flushed to the disk, and is
// then renamed over the old one. An interrupted run leaves the old file as
// it was (and at worst the new file beside it). Each system has its own
// replace_file.cpp (posix/, windows/).
#pragma once

#include <filesystem>
#include <string>

#include "bytes.h"

namespace brand {

// Replaces the file at `target` by one holding `bytes`, with the old
// file's permissions. The new file is created exclusively, named after the
// target and this process, so that it never follows a link or takes over
// a file someone else made. False, with `error` saying why in words that
// follow the target's name, when any step fails; the target is then
// unchanged and the new file removed.
bool replaceFile(const std::filesystem::path& target, ByteView bytes, std::string& error);

}  // namespace brand
