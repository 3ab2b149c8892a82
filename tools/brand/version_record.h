// The version record (VS_VERSIONINFO, the resource RT_VERSION 1): a tree
// of blocks, each a key, a value and children. The root's value is the
// fixed part (VS_FIXEDFILEINFO, with the version numbers), its children
// are "StringFileInfo" (one string table per language, whose children are
// the strings) and "VarFileInfo" (the languages and code pages). Branding
// changes strings and the fixed numbers and writes every other block back
// as it was read.
//
//   VersionBlock root;
//   if (!readVersionRecord(data, root, error) || !editVersionRecord(root, edit, error) ||
//       !writeVersionRecord(root, data, error)) ...
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bytes.h"

namespace brand {

struct VersionBlock {
  std::u16string key;
  std::uint16_t type = 1;         // 1: the value is text, 0: binary
  std::uint16_t valueLength = 0;  // as stored: characters for text, bytes for binary
  Bytes value;
  std::vector<VersionBlock> children;

  friend bool operator==(const VersionBlock&, const VersionBlock&) = default;
};

using VersionNumbers = std::array<std::uint16_t, 4>;

// What branding changes in a version record. Strings are set in order, so
// a later value for a key replaces an earlier one.
struct VersionEdit {
  std::vector<std::pair<std::u16string, std::u16string>> strings;
  std::optional<VersionNumbers> fileVersion;
  std::optional<VersionNumbers> productVersion;

  bool empty() const { return strings.empty() && !fileVersion && !productVersion; }
};

// Reads the record in `data`. Every length is checked against the block
// that holds it. A text value that claims more than its block holds keeps
// what the block holds (and is written back with that length): some
// writers count its length in bytes rather than characters, and their
// records are otherwise sound.
bool readVersionRecord(ByteView data, VersionBlock& root, std::string& error);

// Writes the record with every block's length computed anew, each block
// aligned to 32 bits. False when it would exceed the 64 KB a block's
// length can express.
bool writeVersionRecord(const VersionBlock& root, Bytes& out, std::string& error);

// Sets the fixed part's numbers and the strings of every string table:
// an existing key keeps its place, a new one is added at the end of the
// table. A record without strings gets a string table for the language its
// VarFileInfo names first (U.S. English and Unicode when it names none).
// False when the record has no fixed part to hold version numbers.
bool editVersionRecord(VersionBlock& root, const VersionEdit& edit, std::string& error);

// The child of `block` with that key; nullptr when there is none.
const VersionBlock* findChild(const VersionBlock& block, std::u16string_view key);

// A text block's value without its terminating NUL.
std::u16string textValue(const VersionBlock& block);

}  // namespace brand
