// Little-endian fields of the formats the brand tool edits (PE headers, the
// resource tree, version records, icon files). Every read names the range
// it needs and fails when that range does not lie wholly inside the bytes,
// so that no parser can read past the end of what it was given, whatever
// sizes and offsets a damaged file holds.
//
//   std::uint32_t offset = 0;
//   if (!read32(file, 0x3c, offset)) ...  // too short for a DOS header
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brand {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// True when `count` bytes at `offset` lie within `size`, without overflow.
inline bool inRange(std::size_t size, std::size_t offset, std::size_t count) {
  return offset <= size && count <= size - offset;
}

// `value` rounded up to a multiple of `alignment`, a power of two.
inline std::size_t alignUp(std::size_t value, std::size_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// The field at `offset`; false, with `value` untouched, when it does not lie
// wholly inside `bytes`.
bool read8(ByteView bytes, std::size_t offset, std::uint8_t& value);
bool read16(ByteView bytes, std::size_t offset, std::uint16_t& value);
bool read32(ByteView bytes, std::size_t offset, std::uint32_t& value);

// The `count` bytes at `offset`; an empty view when they are out of range.
// Callers check the range first when an empty result is a valid one.
ByteView slice(ByteView bytes, std::size_t offset, std::size_t count);

// Writes a field the caller has made room for.
void write16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void write32(Bytes& bytes, std::size_t offset, std::uint32_t value);

// Appends a field, bytes, or zeros up to the next multiple of `alignment`.
void append16(Bytes& bytes, std::uint16_t value);
void append32(Bytes& bytes, std::uint32_t value);
void appendBytes(Bytes& bytes, ByteView more);
void padTo(Bytes& bytes, std::size_t alignment);

}  // namespace brand
