/*
 * Reads a PE file's headers into a PeImage and accepts only one layout: the resource section comes
 * last, with at most the base relocations after it, and nothing follows in the file. readPeImage
 * walks the DOS header, the PE signature, the COFF and optional headers, the data directories and
 * the section table. It then runs checkLayout, which records the resource and relocation section
 * indices, and only after that checkRelocations, which reads those indices. resourceSectionBytes
 * and replaceResourceSection rely on those indices and header offsets, so they may only be used on
 * an image for which readPeImage returned true. replaceResourceSection rebuilds the file around
 * new resource bytes and recomputes the checksum with peChecksum as its last step.
 */
#include "pe_image.h"

#include <algorithm>
#include <cstdint>

namespace brand {
namespace {

constexpr std::uint16_t kMz = 0x5A4D;
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;
// Section table entries are packed back to back, so entry i begins at table + i * 40.
constexpr std::size_t kSectionEntrySize = 40;
constexpr std::uint32_t kInitializedData = 0x40;

// Offsets within the optional header, the same in PE32 and PE32+.
constexpr std::size_t kSizeOfInitializedData = 8;
constexpr std::size_t kSectionAlignment = 32;
constexpr std::size_t kFileAlignment = 36;
constexpr std::size_t kSizeOfImage = 56;
constexpr std::size_t kCheckSum = 64;

// Offsets within a section table entry.
constexpr std::size_t kVirtualSize = 8;
constexpr std::size_t kVirtualAddress = 12;
constexpr std::size_t kSizeOfRawData = 16;
constexpr std::size_t kPointerToRawData = 20;

// Clearing the lowest set bit leaves zero only for powers of two: 0x200 & 0x1FF is 0, but 0x300 &
// 0x2FF is 0x200. Zero is excluded explicitly because 0 & (0 - 1) is also 0.
bool isPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Digits are produced from the lowest nibble upward and each is prepended, so 0x10B becomes
// "0x10b". The do-while loop makes 0 print as "0x0".
std::string hex(std::uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}

// A section's name as a message shows it: up to its first NUL, with
// anything unprintable replaced.
std::string sectionName(ByteView entry) {
  std::string name;
  // The name field is 8 bytes. A name that fills all 8 has no NUL, and the loop stops at the
  // field's end.
  for (std::size_t i = 0; i < 8 && entry[i] != 0; ++i) {
    const auto c = static_cast<char>(entry[i]);
    // Bytes of 0x80 and above are replaced whether char is signed or not: if signed they are
    // negative and fail c > ' ', and if unsigned they fail c < 0x7F.
    name.push_back(c > ' ' && c < 0x7F ? c : '?');
  }
  return name;
}

// The bytes of a section the loader maps: the raw data, but no more than
// the virtual size when that is set.
std::uint32_t mappedSize(const Section& section) {
  // For example, raw data padded to 0x600 with a virtual size of 0x4F0 maps 0x4F0 bytes, so the
  // file-alignment padding is left out.
  return section.virtualSize == 0 ? section.rawSize
                                  : std::min(section.rawSize, section.virtualSize);
}

// How much of the address space a section takes: the loader takes the raw
// size when the virtual size is not set.
std::uint32_t virtualExtent(const Section& section) {
  // Unlike mappedSize, this takes the virtual size even when it exceeds the raw size, because the
  // loader reserves that much address space.
  return section.virtualSize != 0 ? section.virtualSize : section.rawSize;
}

std::uint64_t virtualEnd(const Section& section) {
  // The sum is done in 64 bits, so an address near the top plus its extent cannot wrap.
  return std::uint64_t{section.virtualAddress} + virtualExtent(section);
}

// Appends the sections in table order, so indices into image.sections match the table. On failure,
// image keeps the sections read so far.
bool readSections(ByteView file, std::size_t table, std::uint16_t count, PeImage& image,
                  std::string& error) {
  if (count == 0) {
    error = "damaged: it has no sections";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // At most 65535 entries of 40 bytes each, so the offset cannot overflow size_t.
    const std::size_t at = table + i * kSectionEntrySize;
    const ByteView entry = slice(file, at, kSectionEntrySize);
    if (entry.empty()) {
      error = "damaged: its section table is cut off";
      return false;
    }
    Section section;
    section.name = sectionName(entry);
    section.headerOffset = at;
    (void)read32(entry, kVirtualSize, section.virtualSize);
    (void)read32(entry, kVirtualAddress, section.virtualAddress);
    (void)read32(entry, kSizeOfRawData, section.rawSize);
    (void)read32(entry, kPointerToRawData, section.rawOffset);
    (void)read32(entry, 36, section.characteristics);
    // A section with no raw data has no file bytes, so its raw offset is not checked.
    if (section.rawSize != 0 && !inRange(file.size(), section.rawOffset, section.rawSize)) {
      error = "damaged: section " + section.name + " lies outside the file";
      return false;
    }
    image.sections.push_back(section);
  }
  return true;
}

// Where the `size` bytes at `rva` lie in the file, when the mapped data
// of one section holds them all.
std::optional<std::size_t> fileOffset(const PeImage& image, std::uint32_t rva, std::uint32_t size) {
  for (const Section& section : image.sections) {
    // The subtraction happens only after rva >= virtualAddress holds, so it cannot wrap. For
    // example, a section at 0x3000 with raw offset 0x2400 maps rva 0x3010 to file offset 0x2410.
    if (rva >= section.virtualAddress &&
        inRange(mappedSize(section), rva - section.virtualAddress, size)) {
      return std::size_t{section.rawOffset} + (rva - section.virtualAddress);
    }
  }
  return std::nullopt;
}

// The relocations move without a change to their content, which names the
// addresses they patch; that is sound only while none of those lies in the
// resources, which are rebuilt, or after them. The linker puts none there.
bool checkRelocations(ByteView file, const PeImage& image, std::string& error) {
  const DataDirectory& directory = image.directories[kRelocationDirectory];
  if (directory.rva == 0 || directory.size == 0) {
    return true;
  }
  const std::optional<std::size_t> start = fileOffset(image, directory.rva, directory.size);
  if (!start) {
    error = "damaged: its base relocations lie outside its sections";
    return false;
  }
  const ByteView blocks = slice(file, *start, directory.size);
  const Section& rsrc = image.sections[image.resources];
  for (std::size_t at = 0; at < blocks.size();) {
    std::uint32_t page = 0;
    std::uint32_t size = 0;
    // A block size below 8 could not hold its header, and a size of 0 would never advance `at`. A
    // size larger than what remains would read past the directory.
    if (!read32(blocks, at, page) || !read32(blocks, at + 4, size) || size < 8 ||
        size > blocks.size() - at) {
      error = "damaged: a block of its base relocations is cut off";
      return false;
    }
    // Entries run from just after the header to the block's end. A trailing odd byte is skipped.
    for (std::size_t entry = at + 8; entry + 2 <= at + size; entry += 2) {
      std::uint16_t value = 0;
      (void)read16(blocks, entry, value);
      // Type 0 only pads a block to 32 bits.
      if ((value >> 12) != 0 && std::uint64_t{page} + (value & 0xFFFU) >= rsrc.virtualAddress) {
        error =
            "layout not supported: its base relocations patch " + rsrc.name + " or what follows it";
        return false;
      }
    }
    // The check above guarantees size <= blocks.size() - at, so `at` never passes the end.
    at += size;
  }
  return true;
}

// Only a section that starts exactly at `rva` counts. When several do, the first in the table
// wins.
std::optional<std::size_t> sectionAt(const PeImage& image, std::uint32_t rva) {
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    if (image.sections[i].virtualAddress == rva) {
      return i;
    }
  }
  return std::nullopt;
}

// The resource section must come last, or be followed by the relocations
// alone, in memory and in the file, with nothing after them: then it can
// grow by moving only the relocations.
bool checkLayout(ByteView file, std::size_t headersEnd, PeImage& image, std::string& error) {
  const DataDirectory& resourceDirectory = image.directories[kResourceDirectory];
  if (resourceDirectory.rva == 0) {
    error =
        "no resource section: the tool edits the resources an executable has, and this one has "
        "none";
    return false;
  }
  const std::optional<std::size_t> resources = sectionAt(image, resourceDirectory.rva);
  if (!resources) {
    error = "layout not supported: its resource tree does not start a section of its own";
    return false;
  }
  image.resources = *resources;
  const Section& rsrc = image.sections[image.resources];
  // Raw data starting before headersEnd would overlap the headers or the section table, which the
  // rebuilt file keeps unchanged.
  if (rsrc.rawSize == 0 || rsrc.rawOffset < headersEnd) {
    error = "damaged: its resource section " + rsrc.name + " has no data of its own";
    return false;
  }
  // Relocations before the resources stay where they are, like any
  // other section there.
  const DataDirectory& relocationDirectory = image.directories[kRelocationDirectory];
  // Relocations whose directory RVA lies below the resource section, or are absent with RVA 0,
  // leave image.relocations empty, and replaceResourceSection does not move them.
  if (relocationDirectory.rva >= rsrc.virtualAddress) {
    image.relocations = sectionAt(image, relocationDirectory.rva);
    // The relocation section must be separate from the resources and start at or after the end of
    // the resources' virtual extent.
    if (!image.relocations || *image.relocations == image.resources ||
        image.sections[*image.relocations].virtualAddress < virtualEnd(rsrc)) {
      error = "layout not supported: its base relocations do not follow " + rsrc.name +
              " in a section of their own";
      return false;
    }
  }
  const std::uint64_t rsrcRawEnd = std::uint64_t{rsrc.rawOffset} + rsrc.rawSize;
  // fileEnd becomes the furthest raw end of the resource and relocation sections. That is where
  // the file must stop.
  std::uint64_t fileEnd = rsrcRawEnd;
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const Section& section = image.sections[i];
    const std::uint64_t rawEnd = std::uint64_t{section.rawOffset} + section.rawSize;
    if (i == image.resources) {
      continue;
    }
    if (image.relocations && i == *image.relocations) {
      if (section.rawSize != 0 && section.rawOffset < rsrcRawEnd) {
        error = "layout not supported: the data of " + section.name + " lies before that of " +
                rsrc.name;
        return false;
      }
      fileEnd = std::max(fileEnd, rawEnd);
      continue;
    }
    // Every other section must end, both in memory and in the file, before the resource section
    // starts, because rewriting the resources overwrites everything after them.
    if (virtualEnd(section) > rsrc.virtualAddress ||
        (section.rawSize != 0 && rawEnd > rsrc.rawOffset)) {
      error = "layout not supported: section " + section.name + " follows " + rsrc.name +
              ", and only the base relocations (.reloc) may follow it";
      return false;
    }
  }
  // Equality is required, so trailing bytes such as debug data or an overlay cause a rejection.
  if (fileEnd != file.size()) {
    error = "layout not supported: it holds " + std::to_string(file.size() - fileEnd) +
            " bytes after its last section (debug symbols or appended data), which the tool would "
            "not know how to move; brand a stripped build, and append data after branding";
    return false;
  }
  // Any other table the loader reads must stay where it is.
  for (std::size_t i = 0; i < image.directories.size(); ++i) {
    if (i != kResourceDirectory && i != kRelocationDirectory && image.directories[i].rva != 0 &&
        image.directories[i].rva >= rsrc.virtualAddress) {
      error = "layout not supported: data directory " + std::to_string(i) + " lies in or after " +
              rsrc.name;
      return false;
    }
  }
  return true;
}

}  // namespace

// The image is reset first. After a failure it holds whatever was read before the failing step.
bool readPeImage(ByteView file, PeImage& image, std::string& error) {
  image = PeImage{};
  std::uint16_t mz = 0;
  if (!read16(file, 0, mz) || mz != kMz) {
    error = "not a PE file: it does not start with \"MZ\"";
    return false;
  }
  std::uint32_t peOffset = 0;
  std::uint32_t signature = 0;
  // The 32-bit value at 0x3C is the offset the DOS header gives for the PE signature, and the
  // signature itself is read there.
  if (!read32(file, 0x3C, peOffset) || !read32(file, peOffset, signature) ||
      signature != kPeSignature) {
    error = "not a PE file: no \"PE\" signature where its DOS header points";
    return false;
  }
  // The COFF header follows the 4-byte signature. The section count is at +2, the optional header
  // size at +16, and the optional header begins at +20 with its magic.
  const std::size_t coff = std::size_t{peOffset} + 4;
  std::uint16_t sectionCount = 0;
  std::uint16_t optionalSize = 0;
  std::uint16_t magic = 0;
  if (!read16(file, coff + 2, sectionCount) || !read16(file, coff + 16, optionalSize) ||
      !read16(file, coff + 20, magic)) {
    error = "damaged: its COFF header is cut off";
    return false;
  }
  if (magic != kPe32 && magic != kPe32Plus) {
    error = "not a PE file this tool knows: optional header magic " + hex(magic);
    return false;
  }
  image.optionalHeader = coff + 20;
  // PE32+ widens some optional header fields, which pushes the data directory table from offset 96
  // to 112. The directory count is the 32-bit field just before the table.
  const std::size_t directoriesAt = magic == kPe32Plus ? 112 : 96;
  image.directoryTable = image.optionalHeader + directoriesAt;
  std::uint32_t directoryCount = 0;
  std::uint32_t sizeOfImage = 0;
  if (optionalSize < directoriesAt ||
      !read32(file, image.optionalHeader + kSectionAlignment, image.sectionAlignment) ||
      !read32(file, image.optionalHeader + kFileAlignment, image.fileAlignment) ||
      !read32(file, image.optionalHeader + kSizeOfImage, sizeOfImage) ||
      !read32(file, image.directoryTable - 4, directoryCount)) {
    error = "damaged: its optional header is cut off";
    return false;
  }
  // At least 6 directories are needed so that index 5, the relocations, exists, and at most 16 are
  // allowed. The table must fit in the declared header size. For example, PE32+ with 16
  // directories needs 112 + 128 = 240 bytes.
  if (directoryCount <= kRelocationDirectory || directoryCount > 16 ||
      directoriesAt + std::size_t{directoryCount} * 8 > optionalSize) {
    error = "damaged: its optional header holds " + std::to_string(directoryCount) +
            " data directories";
    return false;
  }
  for (std::size_t i = 0; i < directoryCount; ++i) {
    DataDirectory directory;
    if (!read32(file, image.directoryTable + i * 8, directory.rva) ||
        !read32(file, image.directoryTable + i * 8 + 4, directory.size)) {
      error = "damaged: its data directories are cut off";
      return false;
    }
    image.directories.push_back(directory);
  }
  // Both alignments must be powers of two, as alignUp in replaceResourceSection expects, and
  // section alignment must be at least file alignment.
  if (!isPowerOfTwo(image.fileAlignment) || !isPowerOfTwo(image.sectionAlignment) ||
      image.sectionAlignment < image.fileAlignment) {
    error = "damaged: file alignment " + hex(image.fileAlignment) + " and section alignment " +
            hex(image.sectionAlignment);
    return false;
  }
  // Any nonzero certificate entry, even one of size 0, rejects the file.
  if (image.directories[kCertificateDirectory].rva != 0 ||
      image.directories[kCertificateDirectory].size != 0) {
    error =
        "signed: it carries a certificate table; branding comes before signing, so brand the "
        "unsigned executable and sign the result";
    return false;
  }
  // The section table follows the optional header at its declared size, not at the end of the
  // directories read.
  const std::size_t table = image.optionalHeader + optionalSize;
  if (!readSections(file, table, sectionCount, image, error)) {
    return false;
  }
  // The end of the section table marks where the headers end. The && runs checkRelocations only
  // after checkLayout has set the indices it reads.
  return checkLayout(file, table + std::size_t{sectionCount} * kSectionEntrySize, image, error) &&
         checkRelocations(file, image, error);
}

// The length is mappedSize, so raw padding past the virtual size is not included.
ByteView resourceSectionBytes(ByteView file, const PeImage& image) {
  const Section& rsrc = image.sections[image.resources];
  return slice(file, rsrc.rawOffset, mappedSize(rsrc));
}

// Worked example: resources at VA 0x5000 and raw offset 0x3000, file alignment 0x200, section
// alignment 0x1000, new resources 0x1234 bytes. The raw size becomes 0x1400 and the relocations
// move to 0x7000. A relocation extent of 0x200 ends the image at 0x7200, so SizeOfImage becomes
// 0x8000.
bool replaceResourceSection(ByteView file, const PeImage& image, ByteView resources, Bytes& out,
                            std::string& error) {
  const Section& rsrc = image.sections[image.resources];
  const std::uint64_t rawSize = alignUp(resources.size(), image.fileAlignment);
  const std::uint64_t relocationAddress =
      alignUp(std::uint64_t{rsrc.virtualAddress} + resources.size(), image.sectionAlignment);
  std::uint64_t imageEnd = relocationAddress;
  if (image.relocations) {
    imageEnd += virtualExtent(image.sections[*image.relocations]);
  }
  // Resources must stay below 2^31 bytes, and the image end and the raw end must still fit their
  // 32-bit header fields.
  if (resources.size() >= 0x80000000U || alignUp(imageEnd, image.sectionAlignment) > 0xFFFFFFFFU ||
      std::uint64_t{rsrc.rawOffset} + rawSize > 0xFFFFFFFFU) {
    error = "the resources would no longer fit in a PE file";
    return false;
  }
  // Headers and every section before the resources are copied unchanged. readSections ensured that
  // rawOffset is within the file.
  out.assign(file.begin(), file.begin() + rsrc.rawOffset);
  appendBytes(out, resources);
  // Zero padding brings the raw size up to file alignment.
  out.resize(rsrc.rawOffset + rawSize, 0);

  const auto newRawSize = static_cast<std::uint32_t>(rawSize);
  const auto newVirtualSize = static_cast<std::uint32_t>(resources.size());
  write32(out, rsrc.headerOffset + kVirtualSize, newVirtualSize);
  write32(out, rsrc.headerOffset + kSizeOfRawData, newRawSize);
  // The resource directory keeps its RVA, because the new resources were built for the same
  // address. Only its size changes, to the exact byte count.
  write32(out, image.directoryTable + kResourceDirectory * 8 + 4, newVirtualSize);
  if ((rsrc.characteristics & kInitializedData) != 0) {
    // The linker's total of initialized data counts raw sizes; it wraps
    // around as the field does.
    std::uint32_t initialized = 0;
    (void)read32(file, image.optionalHeader + kSizeOfInitializedData, initialized);
    // Unsigned arithmetic wraps modulo 2^32. For example, 0x5000 - 0x1000 + 0x1400 gives 0x5400.
    write32(out, image.optionalHeader + kSizeOfInitializedData,
            initialized - rsrc.rawSize + newRawSize);
  }

  std::uint64_t lastEnd = std::uint64_t{rsrc.virtualAddress} + newVirtualSize;
  if (image.relocations) {
    const Section& reloc = image.sections[*image.relocations];
    const auto address = static_cast<std::uint32_t>(relocationAddress);
    // The relocation bytes go right after the padded resources, so their new raw offset is already
    // file-aligned. Relocations with no raw data keep their raw pointer.
    if (reloc.rawSize != 0) {
      write32(out, reloc.headerOffset + kPointerToRawData, static_cast<std::uint32_t>(out.size()));
      // The relocation content is copied unchanged. checkRelocations ensured that every address it
      // names lies before the resources, so those addresses keep their meaning.
      appendBytes(out, slice(file, reloc.rawOffset, reloc.rawSize));
    }
    // The section header and the relocation directory both take the new address. The directory's
    // size is unchanged.
    write32(out, reloc.headerOffset + kVirtualAddress, address);
    write32(out, image.directoryTable + kRelocationDirectory * 8, address);
    lastEnd = imageEnd;
  }
  // checkLayout ensured that all other sections end before the resources, but the maximum is still
  // taken so SizeOfImage covers every section.
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    if (i != image.resources && (!image.relocations || i != *image.relocations)) {
      lastEnd = std::max(lastEnd, virtualEnd(image.sections[i]));
    }
  }
  write32(out, image.optionalHeader + kSizeOfImage,
          static_cast<std::uint32_t>(alignUp(lastEnd, image.sectionAlignment)));
  // The checksum is written last, over the finished output, since every earlier write changes the
  // sum. Its offset is unchanged because the headers do not move.
  write32(out, checksumOffset(image), peChecksum(out, checksumOffset(image)));
  return true;
}

// Example: the bytes 01 02 03 with the field elsewhere give the words 0x0201 and 0x0003, summing
// to 0x0204. Adding the length 3 gives 0x0207.
std::uint32_t peChecksum(ByteView file, std::size_t checksumOffset) {
  // The field counts as zero wherever it lies, even at an odd offset, and
  // a last odd byte as a word of its own.
  const auto byteAt = [&](std::size_t i) -> std::uint32_t {
    const bool inField = i >= checksumOffset && i - checksumOffset < 4;
    return i < file.size() && !inField ? file[i] : 0;
  };
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < file.size(); i += 2) {
    // Shift binds tighter than |, so the high byte is shifted before it is combined. Past the end,
    // byteAt returns 0 and pads an odd last byte.
    sum += byteAt(i) | byteAt(i + 1) << 8;
    // Folding the carry after each word keeps the running sum within 17 bits.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  // One more fold absorbs the carry that the last step can leave.
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + file.size());
}

std::size_t checksumOffset(const PeImage& image) { return image.optionalHeader + kCheckSum; }

}  // namespace brand
