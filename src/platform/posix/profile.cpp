#include "platform/profile.h"

#include <optional>

#include "platform/posix/file_reader.h"
#include "platform/posix/ini_file.h"
#include "platform/text.h"

namespace launcher::platform {

namespace {

// No configuration file is this large; a file that is (or a link to a
// device that never ends) is not read at all rather than taking the
// machine's memory.
constexpr std::size_t kLargestProfile = std::size_t{64} << 20;

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

// A file that starts with a UTF-16 byte order mark is UTF-16, as the
// Windows profile functions read it; any other is taken as UTF-8.
Encoding encodingOf(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
    return Encoding::Utf16LittleEndian;
  }
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
    return Encoding::Utf16BigEndian;
  }
  return Encoding::Utf8;
}

// The file's text as UTF-8, and its encoding.
std::string readText(const std::string& path, Encoding& encoding) {
  std::string bytes;
  if (!readFile(path, bytes, kLargestProfile)) {
    encoding = Encoding::Utf8;
    return {};
  }
  encoding = encodingOf(bytes);
  if (encoding == Encoding::Utf8) {
    return bytes;
  }
  return utf16ToUtf8(std::string_view(bytes).substr(2), encoding == Encoding::Utf16BigEndian);
}

}  // namespace

struct ProfileFile::State {
  std::optional<IniIndex> index;
};

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path)), state_(std::make_unique<State>()) {}
ProfileFile::~ProfileFile() = default;
void ProfileFile::forget() { state_->index.reset(); }

int ProfileFile::read(const std::string& section, const std::string& key, std::string& value,
                      int bufferSize) {
  if (!state_->index) {
    Encoding encoding = Encoding::Utf8;
    state_->index.emplace(readText(path_, encoding));
  }
  value = state_->index->value(section, key);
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

// A UTF-16 file stays UTF-16, with its byte order mark and byte order.
bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
  Encoding encoding = Encoding::Utf8;
  const std::string updated = withIniValue(readText(filePath, encoding), section, key, value);
  if (encoding == Encoding::Utf8) {
    return writeFile(filePath, updated);
  }
  const bool bigEndian = encoding == Encoding::Utf16BigEndian;
  return writeFile(filePath,
                   (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + utf8ToUtf16(updated, bigEndian));
}

}  // namespace launcher::platform
