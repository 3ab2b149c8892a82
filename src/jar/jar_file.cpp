#include "jar/jar_file.h"

#include <algorithm>
#include <utility>

#include "jar/inflate.h"
#include "platform/file_reader.h"
#include "platform/text.h"

namespace launcher {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLongestComment = 65535;
// A size or offset of this value says that the real one is in a 64-bit
// extension, which jars below 4 GB never need.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

std::uint16_t le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t le32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(le16(bytes, at)) |
         static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

// Where the central directory lies in the source. `bias` is the length of
// what precedes the zip file proper, which its own offsets do not count.
struct CentralDirectory {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t bias = 0;
};

// Finds the end record, searching back from the end over a comment of up
// to 64 KB. A candidate counts only when its comment reaches exactly to the
// end of the file, so the signature's bytes inside a comment mislead no
// one. The record's entry counts are not used: the directory is walked to
// its end, which also reads jars of more than 65535 entries, whose 16-bit
// counts only say "see the 64-bit extension".
bool findCentralDirectory(const ByteSource& source, CentralDirectory& directory) {
  const std::uint64_t size = source.size();
  if (size < kEndSize) {
    return false;
  }
  const auto tailSize = static_cast<std::size_t>(
      std::min<std::uint64_t>(size, std::uint64_t{kEndSize} + kLongestComment));
  std::string tail;
  if (!source.read(size - tailSize, tailSize, tail)) {
    return false;
  }
  for (std::size_t at = tailSize - kEndSize + 1; at-- > 0;) {
    if (le32(tail, at) != kEndSignature || at + kEndSize + le16(tail, at + 20) != tailSize) {
      continue;
    }
    // A zip file split over several disks is no jar.
    if (le16(tail, at + 4) != 0 || le16(tail, at + 6) != 0) {
      return false;
    }
    const std::uint32_t directorySize = le32(tail, at + 12);
    const std::uint32_t directoryOffset = le32(tail, at + 16);
    if (directorySize == kZip64Marker || directoryOffset == kZip64Marker) {
      return false;
    }
    // The directory ends where the end record starts; what its offset does
    // not account for was put before the zip file.
    const std::uint64_t endOffset = size - tailSize + at;
    if (directorySize > endOffset || directoryOffset > endOffset - directorySize) {
      return false;
    }
    directory.offset = endOffset - directorySize;
    directory.size = directorySize;
    directory.bias = directory.offset - directoryOffset;
    return true;
  }
  return false;
}

// Reads a range of the source through a buffer of 64 KB, so that walking a
// directory of many thousand entries takes a few reads instead of two for
// each entry, and holds no more of it in memory.
class BufferedRange {
public:
  BufferedRange(const ByteSource& source, std::uint64_t offset, std::uint64_t size)
      : source_(source), offset_(offset), size_(size) {}

  // Points `bytes` at `count` bytes from `at` within the range; valid until
  // the next call.
  bool view(std::uint64_t at, std::size_t count, std::string_view& bytes) {
    if (at > size_ || count > size_ - at) {
      return false;
    }
    if (at < start_ || at + count > start_ + buffer_.size()) {
      constexpr std::size_t kChunk = 65536;
      const auto length =
          static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, kChunk), size_ - at));
      if (!source_.read(offset_ + at, length, buffer_)) {
        buffer_.clear();
        return false;
      }
      start_ = at;
    }
    bytes = std::string_view(buffer_).substr(static_cast<std::size_t>(at - start_), count);
    return true;
  }

private:
  const ByteSource& source_;
  std::uint64_t offset_;
  std::uint64_t size_;
  std::uint64_t start_ = 0;
  std::string buffer_;
};

// What the central directory records of one entry.
struct EntryRecord {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t localOffset = 0;
};

bool findEntry(const ByteSource& source, const CentralDirectory& directory,
               const std::string& entryName, EntryRecord& entry) {
  BufferedRange range(source, directory.offset, directory.size);
  std::uint64_t at = 0;
  while (at < directory.size) {
    std::string_view header;
    if (!range.view(at, kCentralSize, header) || le32(header, 0) != kCentralSignature) {
      return false;
    }
    const EntryRecord record{le16(header, 8),  le16(header, 10), le32(header, 16),
                             le32(header, 20), le32(header, 24), le32(header, 42)};
    const std::size_t nameLength = le16(header, 28);
    const std::uint64_t next = at + kCentralSize + nameLength + le16(header, 30) + le16(header, 32);
    std::string_view name;
    if (!range.view(at + kCentralSize, nameLength, name)) {
      return false;
    }
    if (name == entryName) {
      entry = record;
      return true;
    }
    at = next;
  }
  return false;
}

// Reads the entry's data behind its local header. The local header's name
// and extra field may differ in length from the central ones (tools add
// padding there to align stored data), so its own lengths are used.
bool readEntryData(const ByteSource& source, const CentralDirectory& directory,
                   const EntryRecord& entry, std::string& data) {
  const std::uint64_t localOffset = directory.bias + entry.localOffset;
  std::string header;
  if (!source.read(localOffset, kLocalSize, header) || le32(header, 0) != kLocalSignature) {
    return false;
  }
  const std::uint64_t dataOffset = localOffset + kLocalSize + le16(header, 26) + le16(header, 28);
  return source.read(dataOffset, entry.compressedSize, data);
}

}  // namespace

bool MemorySource::read(std::uint64_t offset, std::size_t count, std::string& bytes) const {
  if (offset > bytes_.size() || count > bytes_.size() - offset) {
    return false;
  }
  bytes.assign(bytes_.substr(static_cast<std::size_t>(offset), count));
  return true;
}

namespace {

// The end of the main section of a manifest: the end of its first empty
// line, or npos when `text` holds none.
std::size_t mainSectionEnd(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      return std::string::npos;
    }
    const std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (end == at) {
      return next;
    }
    at = next;
  }
  return std::string::npos;
}

// readZipEntry, and with `cut` an entry larger than `limit` is read only up
// to it (see readManifest).
bool readEntry(const ByteSource& source, const std::string& entryName, std::string& content,
               std::size_t limit, bool cut) {
  CentralDirectory directory;
  EntryRecord entry;
  if (!findCentralDirectory(source, directory) || !findEntry(source, directory, entryName, entry)) {
    return false;
  }
  if ((entry.flags & kEncrypted) != 0 || entry.compressedSize == kZip64Marker ||
      entry.size == kZip64Marker || entry.localOffset == kZip64Marker ||
      (entry.size > limit && !cut)) {
    return false;
  }
  // The compressed bytes are read whole, so they are held to a bound as
  // well: no encoder makes deflated data more than an eighth larger than
  // the original (random bytes in the fixed code take nine bits at most).
  const std::uint64_t largestCompressed =
      entry.method == kStored ? entry.size : std::uint64_t{entry.size} + entry.size / 8 + 1024;
  if ((entry.method != kStored && entry.method != kDeflated) ||
      entry.compressedSize > largestCompressed) {
    return false;
  }
  // Of an entry that is cut, only the compressed bytes that the first
  // `limit` bytes can take are read, by the same bound.
  const bool whole = entry.size <= limit;
  EntryRecord read = entry;
  if (!whole) {
    const std::uint64_t needed = entry.method == kStored ? limit : limit + limit / 8 + 1024;
    read.compressedSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(read.compressedSize, needed));
  }
  std::string data;
  if (!readEntryData(source, directory, read, data)) {
    return false;
  }
  std::string bytes;
  if (entry.method == kStored) {
    bytes = std::move(data);
  } else if (whole) {
    bytes.reserve(entry.size);
    if (!inflate(data, entry.size, bytes)) {
      return false;
    }
  } else if (!inflatePrefix(data, limit, bytes)) {
    return false;
  }
  if (whole ? bytes.size() != entry.size || crc32(bytes) != entry.crc : bytes.size() != limit) {
    return false;
  }
  content = std::move(bytes);
  return true;
}

}  // namespace

bool readZipEntry(const ByteSource& source, const std::string& entryName, std::string& content,
                  std::size_t limit) {
  return readEntry(source, entryName, content, limit, false);
}

bool readManifest(const ByteSource& source, std::string& manifest) {
  std::string text;
  if (!readEntry(source, "META-INF/MANIFEST.MF", text, kManifestReadLimit, true)) {
    return false;
  }
  if (text.size() == kManifestReadLimit) {
    const std::size_t end = mainSectionEnd(text);
    if (end == std::string::npos) {
      return false;
    }
    text.resize(end);
  }
  manifest = std::move(text);
  return true;
}

namespace {

// A jar opened once and read in parts.
class FileSource final : public ByteSource {
public:
  bool open(const std::string& path) { return file_.open(path); }
  std::uint64_t size() const override { return file_.size(); }
  bool read(std::uint64_t offset, std::size_t count, std::string& bytes) const override {
    return file_.read(offset, count, bytes);
  }

private:
  platform::RandomAccessFile file_;
};

}  // namespace

bool readJarEntry(const std::string& jarPath, const std::string& entryName, std::string& content,
                  std::size_t limit) {
  FileSource source;
  return source.open(jarPath) && readZipEntry(source, entryName, content, limit);
}

bool readJarManifest(const std::string& jarPath, std::string& manifest) {
  FileSource source;
  return source.open(jarPath) && readManifest(source, manifest);
}

bool manifestMainAttribute(const std::string& manifest, const std::string& name,
                           std::string& value) {
  bool found = false;
  std::string header;
  const auto weigh = [&] {
    const std::size_t colon = header.find(':');
    if (colon != std::string::npos && colon + 1 < header.size() && header[colon + 1] == ' ' &&
        platform::equalsIgnoringCase(std::string_view(header).substr(0, colon), name)) {
      value = header.substr(colon + 2);
      found = true;
    }
  };
  std::size_t at = 0;
  while (at < manifest.size()) {
    const std::size_t end = std::min(manifest.find_first_of("\r\n", at), manifest.size());
    const std::string_view line = std::string_view(manifest).substr(at, end - at);
    at = end + (manifest.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.empty()) {
      break;
    }
    // A continuation with no line before it continues nothing.
    if (line.front() == ' ') {
      if (!header.empty()) {
        header.append(line.substr(1));
      }
      continue;
    }
    weigh();
    header.assign(line);
  }
  weigh();
  return found;
}

}  // namespace launcher
