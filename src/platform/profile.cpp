// Configuration files on both platforms: read once, whatever their encoding,
// and written back in the encoding they came in.
//
// The Windows profile functions read a file in the process's ANSI code page
// unless it starts with a UTF-16 byte order mark. A launcher whose process
// code page is UTF-8 would then misread every file written in the legacy
// ANSI code page ("Product Name=Müller" in Windows-1252), so the launcher
// reads its files itself, on both platforms, by the same rules (see
// ini_file.h), and tells the encodings apart: a UTF-16 byte order mark, a
// UTF-8 byte order mark or text that is valid UTF-8, and else the legacy
// code page. Values come back in the process's code page.
#include "platform/profile.h"

#include <optional>

#include "platform/code_page.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace launcher::platform {

namespace {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Legacy };

Encoding encodingOf(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
    return Encoding::Utf16LittleEndian;
  }
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
    return Encoding::Utf16BigEndian;
  }
  return isValidUtf8(bytes) || bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? Encoding::Utf8
                                                                        : Encoding::Legacy;
}

// The text of a file's bytes as UTF-8, and its encoding.
std::string decoded(const std::string& bytes, Encoding& encoding) {
  encoding = encodingOf(bytes);
  switch (encoding) {
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      return utf16ToUtf8(std::string_view(bytes).substr(2), encoding == Encoding::Utf16BigEndian);
    case Encoding::Legacy:
      return legacyTextToUtf8(bytes);
    case Encoding::Utf8:
      break;
  }
  return bytes;
}

// The file's text as UTF-8, and its encoding. A missing file is empty, in
// the encoding a new file gets: UTF-8 where the process's text is.
std::string readText(const std::string& path, Encoding& encoding) {
  std::string bytes;
  if (!readFile(path, bytes, kLargestUserFile)) {
    encoding = processTextIsUtf8() ? Encoding::Utf8 : Encoding::Legacy;
    return {};
  }
  return decoded(bytes, encoding);
}

std::string encoded(const std::string& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf16LittleEndian:
      return "\xFF\xFE" + utf8ToUtf16(text, false);
    case Encoding::Utf16BigEndian:
      return "\xFE\xFF" + utf8ToUtf16(text, true);
    case Encoding::Legacy:
      return utf8ToLegacyText(text);
    case Encoding::Utf8:
      break;
  }
  return text;
}

}  // namespace

struct ProfileFile::State {
  std::optional<IniIndex> index;
};

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path)), state_(std::make_unique<State>()) {}
ProfileFile::~ProfileFile() = default;
void ProfileFile::forget() { state_->index.reset(); }

void ProfileFile::use(const std::string& bytes) {
  Encoding encoding = Encoding::Utf8;
  state_->index.emplace(decoded(bytes, encoding));
}

int ProfileFile::read(const std::string& section, const std::string& key, std::string& value,
                      int bufferSize) {
  if (!state_->index) {
    Encoding encoding = Encoding::Utf8;
    state_->index.emplace(readText(path_, encoding));
  }
  value =
      utf8ToProcessText(state_->index->value(processTextToUtf8(section), processTextToUtf8(key)));
  const std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize - 1) : 0;
  if (value.size() > room) {
    value.resize(room);
  }
  return static_cast<int>(value.size());
}

int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize) {
  return ProfileFile(filePath).read(section, key, value, bufferSize);
}

// Only the key's line changes; the file keeps its encoding and byte order
// mark, and every other line stays byte for byte.
bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value, SystemError* error,
                        bool keepOtherLines) {
  Encoding encoding = processTextIsUtf8() ? Encoding::Utf8 : Encoding::Legacy;
  const std::string text = keepOtherLines ? readText(filePath, encoding) : std::string();
  const std::string updated = withIniValue(text, processTextToUtf8(section), processTextToUtf8(key),
                                           processTextToUtf8(value));
  return writeFile(filePath, encoded(updated, encoding), error);
}

}  // namespace launcher::platform
