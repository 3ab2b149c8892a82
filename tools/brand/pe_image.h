// The headers of a PE file (a Windows executable) as far as branding needs
// them, and the file rebuilt with a new resource section. Only one layout is
// rebuilt, the one the linker gives the launcher: the resource section
// (.rsrc) comes last, followed at most by the base relocations (.reloc),
// and nothing follows them in the file. A resource section that grows moves
// the relocations up behind it; no other section moves, so their bytes and
// every address in them stay as the linker wrote them.
//
//   PeImage image;
//   if (!readPeImage(file, image, error)) ...
//   ByteView resources = resourceSectionBytes(file, image);
//   ... build a new resource section for image.sections[image.resources].virtualAddress ...
//   if (!replaceResourceSection(file, image, newResources, branded, error)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bytes.h"

namespace brand {

// The data directories branding reads or changes.
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kCertificateDirectory = 4;
constexpr std::size_t kRelocationDirectory = 5;

struct Section {
  std::string name;
  std::size_t headerOffset = 0;  // where its entry lies in the section table
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawOffset = 0;
  std::uint32_t characteristics = 0;
};

struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

struct PeImage {
  std::size_t optionalHeader = 0;  // file offset of the optional header
  std::size_t directoryTable = 0;  // file offset of data directory 0
  std::uint32_t fileAlignment = 0;
  std::uint32_t sectionAlignment = 0;
  std::vector<DataDirectory> directories;
  std::vector<Section> sections;
  std::size_t resources = 0;               // index of the resource section
  std::optional<std::size_t> relocations;  // index of the relocations that follow it
};

// Reads the headers of `file` and checks that every offset and size in them
// lies within it, that the file carries no signature, and that its layout
// is the one replaceResourceSection rebuilds. On failure `error` says what
// is wrong, in words that follow the file's name.
bool readPeImage(ByteView file, PeImage& image, std::string& error);

// The resource section's bytes as the loader maps them: its raw data, cut
// to its virtual size.
ByteView resourceSectionBytes(ByteView file, const PeImage& image);

// `file` with its resource section replaced by `resources`, which were
// built for the section's unchanged address: the relocations moved behind
// it, the headers that describe both updated, and the checksum computed
// again. False, with `error` set, when the result would not fit a PE file.
bool replaceResourceSection(ByteView file, const PeImage& image, ByteView resources, Bytes& out,
                            std::string& error);

// The checksum the linker writes at `checksumOffset`: the file's 16-bit
// little-endian words summed with the carries folded back in, the checksum
// field itself counted as zero, and the file's length added.
std::uint32_t peChecksum(ByteView file, std::size_t checksumOffset);

// Where the checksum lies in a file whose headers `image` describes.
std::size_t checksumOffset(const PeImage& image);

}  // namespace brand
