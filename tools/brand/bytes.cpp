/*
 * Reads and writes little-endian integers in byte buffers. Each read checks its range with inRange
 * first and reports failure instead of touching bytes outside the view. Writes go through at(),
 * and appends grow the vector low byte first, the order the reads expect.
 */
#include "bytes.h"

namespace brand {

bool read8(ByteView bytes, std::size_t offset, std::uint8_t& value) {
  if (!inRange(bytes.size(), offset, 1)) {
    return false;
  }
  value = bytes[offset];
  return true;
}

bool read16(ByteView bytes, std::size_t offset, std::uint16_t& value) {
  if (!inRange(bytes.size(), offset, 2)) {
    return false;
  }
  // Each byte is promoted to int before the shift, so the high byte is kept: bytes 0x34 0x12 give
  // 0x1234.
  value = static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
  return true;
}

bool read32(ByteView bytes, std::size_t offset, std::uint32_t& value) {
  if (!inRange(bytes.size(), offset, 4)) {
    return false;
  }
  value = static_cast<std::uint32_t>(bytes[offset]) |
          static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
          static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
          static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
  return true;
}

ByteView slice(ByteView bytes, std::size_t offset, std::size_t count) {
  if (!inRange(bytes.size(), offset, count)) {
    return {};
  }
  return bytes.subspan(offset, count);
}

void write16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  // at() throws std::out_of_range when the caller has not made room, rather than writing past the
  // end.
  bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void write32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  write16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  write16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void append16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append32(Bytes& bytes, std::uint32_t value) {
  append16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void appendBytes(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

void padTo(Bytes& bytes, std::size_t alignment) {
  // With an alignment of 4, a size of 13 grows to 16 with three zero bytes; a size already aligned
  // stays as it is.
  bytes.resize(alignUp(bytes.size(), alignment), 0);
}

}  // namespace brand
