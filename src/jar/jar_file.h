// One entry of a jar, and one attribute of its manifest, read before any VM
// is loaded (the splash screen's image is named in the manifest). Only what
// jar tools write is read: entries stored or deflated, without encryption
// and without the 64-bit extensions of large zip files.
//
//   std::string manifest;
//   std::string image;
//   if (readJarManifest(jarPath, manifest) &&
//       manifestMainAttribute(manifest, "SplashScreen-Image", image)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launcher {

// Where the bytes of a zip file come from: a file on disk, or memory.
class ByteSource {
public:
  ByteSource() = default;
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ByteSource(ByteSource&&) = delete;
  ByteSource& operator=(ByteSource&&) = delete;

  virtual std::uint64_t size() const = 0;
  // Replaces `bytes` by the `count` bytes at `offset`; false when the
  // range does not lie within size() or cannot be read.
  virtual bool read(std::uint64_t offset, std::size_t count, std::string& bytes) const = 0;
};

// The bytes of a zip file held in memory, which must outlive it.
class MemorySource final : public ByteSource {
public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, std::size_t count, std::string& bytes) const override;

private:
  std::string_view bytes_;
};

// Replaces `content` by the entry of the zip file in `source` whose name is
// exactly `entryName`, checked against the size and CRC-32 the central
// directory records. False when the source is no zip file the launcher
// reads, has no such entry, the entry is encrypted, compressed by another
// method than deflate, damaged, or larger than `limit` bytes. Data before
// the zip file (a script that starts it) is allowed, as the VM allows it.
bool readZipEntry(const ByteSource& source, const std::string& entryName, std::string& content,
                  std::size_t limit);

// readZipEntry on the file at `jarPath`, of which only the parts needed
// are read. False as well when the file cannot be opened or read.
bool readJarEntry(const std::string& jarPath, const std::string& entryName, std::string& content,
                  std::size_t limit);

// The most of a manifest that is decoded. A main section is a few lines;
// only the digests that signing adds for every entry of a very large jar,
// all after the main section, make a manifest longer, and a jar whose
// manifest swells to many megabytes must not make every start slow.
inline constexpr std::size_t kManifestReadLimit = std::size_t{1} << 20;

// Replaces `manifest` by the manifest of the zip file in `source`, as
// readZipEntry reads it. One larger than kManifestReadLimit is decoded only
// that far and gives its main section, the text up to and with its first
// empty line; false when that does not end within the limit.
bool readManifest(const ByteSource& source, std::string& manifest);

// readManifest on the file at `jarPath`.
bool readJarManifest(const std::string& jarPath, std::string& manifest);

// Sets `value` to the attribute `name` of the main section of `manifest`
// (the lines before the first empty one): lines end in CR LF, LF or CR, a
// line that starts with a space continues the one before it (without that
// space), names compare without regard to ASCII case, and the value is
// what follows the colon and one space. Of two lines with the name the
// later one counts, as it does for the VM; a line without a colon and a
// space names nothing. False when the main section has no such attribute.
bool manifestMainAttribute(const std::string& manifest, const std::string& name,
                           std::string& value);

}  // namespace launcher
