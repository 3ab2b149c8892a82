// The shared record through which a second start of an executable hands its
// arguments to the first: a named block of exactly 1052 bytes, the same on
// every OS the launcher runs on. Values are 32-bit little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

inline constexpr std::size_t kArgumentAreaSize = 1040;

struct SingleInstanceBlock {
  // The first instance's listener: the target of every request.
  std::uint32_t listenerThreadId;
  std::uint32_t ownerProcessId;
  // The number that names requests (and, on Windows, replies) of this
  // executable.
  std::uint32_t requestMessage;
  // The latest second start's arguments, each followed by a NUL byte, then
  // one more NUL byte; every byte after that is zero.
  char argumentArea[kArgumentAreaSize];
};

static_assert(sizeof(SingleInstanceBlock) == 1052, "the block's size is part of the protocol");
static_assert(offsetof(SingleInstanceBlock, argumentArea) == 12, "the area follows the header");

// True when `arguments` fit into the argument area with their terminators.
bool argumentsFit(const std::vector<std::string>& arguments);

// Writes `arguments` into the area, every remaining byte zero; false (and the
// area untouched) when they do not fit.
bool writeArgumentArea(const std::vector<std::string>& arguments, char (&area)[kArgumentAreaSize]);

// The arguments in the area. Never empty: no arguments, and a single empty
// one, both read as one empty string. Bytes the writer left zero end the
// list; only the first 1039 bytes are read, so an area without terminators
// gives a cut argument rather than a read past its end.
std::vector<std::string> readArgumentArea(const char (&area)[kArgumentAreaSize]);

}  // namespace launcher
