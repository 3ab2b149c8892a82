// A decoder of raw DEFLATE streams (RFC 1951) and the CRC-32 of zip files,
// so that the launcher can read a compressed entry of a jar before any VM
// is loaded, without a compression library in its executables.
//
//   std::string image;
//   if (inflate(compressed, expectedSize, image) && image.size() == expectedSize &&
//       crc32(image) == expectedCrc) show(image);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launcher {

// Decodes the raw DEFLATE stream `input` (no zlib or gzip wrapper) into
// `output`, replacing what it held. False, with `output` in an unspecified
// state, when the stream is malformed, ends before its final block, or
// would decode to more than `limit` bytes. Bytes after the final block are
// ignored, as zip readers ignore them.
bool inflate(std::string_view input, std::size_t limit, std::string& output);

// As inflate, but a stream that decodes to more than `limit` bytes is not
// decoded further: true, with its first `limit` bytes in `output`. The
// bytes beyond are never looked at, so only the part decoded is known to
// be well formed.
bool inflatePrefix(std::string_view input, std::size_t limit, std::string& output);

// The CRC-32 that zip files record for each entry (the reflected
// polynomial 0xEDB88320).
std::uint32_t crc32(std::string_view bytes);

}  // namespace launcher
