// Text helpers for the 8-bit code page of the process. They sit at the
// bottom of the tree, beside the platform primitive that tells a double-byte
// character's lead byte, so that the platform layers and the core share
// them without the platform reaching up into the core. They call no OS
// function themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::platform {

// The 64-bit FNV-1a hash of `text`'s bytes.
std::uint64_t fnv1a64(const std::string& text);

// ASCII letters compared without regard to case, every other byte exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// `text` with its ASCII capitals made small, every other byte kept.
std::string toLowerAscii(std::string text);

// The text up to and including its last directory separator (the folder of
// a path, ready for a name to be appended); empty when it has none.
std::string upToLastSeparator(const std::string& path);

// The position of the last single-byte `ch` in `text`, stepping over
// double-byte characters of the 8-bit code page; npos when there is none.
std::size_t findLastSingleByte(const std::string& text, char ch);

// Replaces every single-byte `from` by `to`, leaving double-byte characters.
void replaceSingleBytes(std::string& text, char from, char to);

// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// truncated sequences, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view text);

// UTF-16 bytes (without their byte order mark) as UTF-8, and back. A
// surrogate without its partner, an odd last byte or a byte that is no
// UTF-8 becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);
std::string utf8ToUtf16(std::string_view text, bool bigEndian);

// `name` without the nine characters that no folder name may hold
// (\ ? " | > < : / *), every other character kept in order.
std::string withoutFolderNameCharacters(const std::string& name);

// `text` cut at every single-byte `\` and `/`, stepping over double-byte
// characters of the 8-bit code page (whose second byte may be a `\`), so
// that either separator splits a path as Windows splits it. Empty pieces
// are kept: "a//b" gives "a", "" and "b".
std::vector<std::string> splitAtSeparators(const std::string& text);

// True when `name` holds a single-byte character that no file name may
// hold on Windows: ? " | > < : * or a control character. Separators are
// not asked about.
bool holdsForbiddenNameCharacter(const std::string& name);

// The %NAME% expansion with the rules of the Windows environment functions:
// %NAME% of a variable that `lookUp` knows becomes its value, anything else
// (an unknown name, a lone %) stays as written, and the closing % of an
// unknown name may open the next reference.
using VariableLookUp = bool (*)(const std::string& name, std::string& value);
std::string expandReferences(const std::string& text, VariableLookUp lookUp);

}  // namespace launcher::platform
