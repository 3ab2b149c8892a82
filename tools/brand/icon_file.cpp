/*
 * Parses an icon into a list of images with their directory fields, and builds or reads the group
 * resource that lists those images by id. readIconFile tells a bare PNG image from an .ico file by
 * the PNG signature. For an .ico file it walks the directory, checks that each image lies inside
 * the file and is a bitmap or a valid PNG image, and copies its bytes. iconGroup writes the
 * images' fields out in group form, in the same order, with the RT_ICON ids the caller assigned,
 * and iconGroupIds reads those ids back.
 */
#include "icon_file.h"

#include <algorithm>
#include <array>

namespace brand {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kIconDirectorySize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::uint16_t kIconKind = 1;
constexpr std::uint32_t kLargestIcon = 256;

bool isPng(ByteView bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// PNG fields are big-endian, unlike the rest of these formats. There is no range check here, so
// callers make sure the four bytes exist.
std::uint32_t bigEndian32(ByteView bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | bytes[offset + i];
  }
  return value;
}

// The size and bits per pixel from a PNG image's header chunk (IHDR), which
// must come first.
bool readPngHeader(ByteView png, std::uint32_t& width, std::uint32_t& height,
                   std::uint16_t& bitCount, std::string& error) {
  // 8 bytes of signature, then the chunk's 4-byte length and 4-byte type, then its 13 bytes of
  // data: 29 in all. This keeps width (16), height (20), depth (24) and colour type (25) within
  // the checked range.
  constexpr std::size_t kHeaderEnd = 8 + 8 + 13;
  static const std::array<std::uint8_t, 8> kHeaderChunk = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (png.size() < kHeaderEnd ||
      !std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), png.begin() + 8)) {
    error = "damaged PNG image: it does not start with its header chunk";
    return false;
  }
  width = bigEndian32(png, 16);
  height = bigEndian32(png, 20);
  const std::uint8_t depth = png[24];
  const std::uint8_t colorType = png[25];
  std::uint16_t channels = 0;
  switch (colorType) {
    case 0:  // grey
    case 3:  // palette
      channels = 1;
      break;
    case 2:  // red, green, blue
      channels = 3;
      break;
    case 4:  // grey and alpha
      channels = 2;
      break;
    case 6:  // red, green, blue and alpha
      channels = 4;
      break;
    default:
      error = "damaged PNG image: colour type " + std::to_string(colorType);
      return false;
  }
  if (width == 0 || height == 0 || width > kLargestIcon || height > kLargestIcon) {
    error = "a PNG image of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels cannot be an icon, whose images are at most 256x256";
    return false;
  }
  // Bits per pixel is bits per channel times channels: 8-bit red, green, blue and alpha give 4 × 8
  // = 32.
  bitCount = static_cast<std::uint16_t>(channels * depth);
  return true;
}

bool isBitmap(ByteView image) {
  // The header sizes of the bitmap headers from BITMAPCOREHEADER to
  // BITMAPV5HEADER.
  std::uint32_t headerSize = 0;
  // A bitmap is told apart by its first field, the header's own size, which must also fit within
  // the image.
  return read32(image, 0, headerSize) &&
         (headerSize == 12 || headerSize == 40 || headerSize == 52 || headerSize == 56 ||
          headerSize == 108 || headerSize == 124) &&
         headerSize <= image.size();
}

bool readIco(ByteView file, std::vector<IconImage>& images, std::string& error) {
  std::uint16_t reserved = 1;
  std::uint16_t kind = 0;
  std::uint16_t count = 0;
  if (!read16(file, 0, reserved) || !read16(file, 2, kind) || !read16(file, 4, count) ||
      reserved != 0 || kind != kIconKind) {
    error = "not an icon: it is neither an .ico file nor a PNG image";
    return false;
  }
  if (count == 0) {
    error = "not an icon: it holds no image";
    return false;
  }
  if (count > kIconImageLimit) {
    error = "too many images for an icon: " + std::to_string(count) + " (at most " +
            std::to_string(kIconImageLimit) + ")";
    return false;
  }
  // The count is widened before multiplying and is at most 256, so 256 × 16 cannot overflow. Once
  // this range holds, every read of an entry below succeeds, which is why their results are
  // ignored.
  if (!inRange(file.size(), kIconDirectorySize, std::size_t{count} * kIconEntrySize)) {
    error = "damaged icon: its directory is cut off";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kIconDirectorySize + i * kIconEntrySize;
    const std::string number = "image " + std::to_string(i + 1);
    IconImage image;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    (void)read8(file, entry, image.width);
    (void)read8(file, entry + 1, image.height);
    (void)read8(file, entry + 2, image.colorCount);
    (void)read8(file, entry + 3, image.reserved);
    (void)read16(file, entry + 4, image.planes);
    (void)read16(file, entry + 6, image.bitCount);
    (void)read32(file, entry + 8, size);
    (void)read32(file, entry + 12, offset);
    // An image of size 0 is reported as lying outside the file.
    if (size == 0 || !inRange(file.size(), offset, size)) {
      error = "damaged icon: " + number + " lies outside the file";
      return false;
    }
    const ByteView data = slice(file, offset, size);
    if (isPng(data)) {
      std::uint32_t width = 0;
      std::uint32_t height = 0;
      std::uint16_t bitCount = 0;
      std::string problem;
      // A PNG image inside an .ico file is checked, but its directory entry is kept as given, not
      // replaced by the PNG's own size.
      if (!readPngHeader(data, width, height, bitCount, problem)) {
        error = "bad icon: " + number + ": ";
        error += problem;
        return false;
      }
    } else if (!isBitmap(data)) {
      error = "bad icon: " + number + " is neither a bitmap nor a PNG image";
      return false;
    }
    image.data.assign(data.begin(), data.end());
    images.push_back(std::move(image));
  }
  return true;
}

}  // namespace

bool readIconFile(ByteView file, std::vector<IconImage>& images, std::string& error) {
  images.clear();
  if (file.size() > kIconFileLimit) {
    error = "too large for an icon: " + std::to_string(file.size()) + " bytes (at most " +
            std::to_string(kIconFileLimit >> 20) + " MB)";
    return false;
  }
  if (!isPng(file)) {
    return readIco(file, images, error);
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  IconImage image;
  if (!readPngHeader(file, width, height, image.bitCount, error)) {
    return false;
  }
  // A directory entry holds sizes up to 255; 0 stands for 256.
  image.width = static_cast<std::uint8_t>(width & 0xFF);
  // A 256-pixel side gives 256 & 0xFF = 0, while 48 stays 48. colorCount and reserved are left at
  // 0, and planes is set to 1.
  image.height = static_cast<std::uint8_t>(height & 0xFF);
  image.planes = 1;
  image.data.assign(file.begin(), file.end());
  images.push_back(std::move(image));
  return true;
}

// Each group entry is 14 bytes: the 12 bytes of fields an .ico directory entry starts with, then a
// 16-bit resource id where the file has a 32-bit offset. `ids` must hold at least as many ids as
// there are images, or ids.at throws std::out_of_range.
Bytes iconGroup(const std::vector<IconImage>& images, const std::vector<std::uint16_t>& ids) {
  Bytes group;
  append16(group, 0);
  append16(group, kIconKind);
  append16(group, static_cast<std::uint16_t>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    group.push_back(image.width);
    group.push_back(image.height);
    group.push_back(image.colorCount);
    group.push_back(image.reserved);
    append16(group, image.planes);
    append16(group, image.bitCount);
    append32(group, static_cast<std::uint32_t>(image.data.size()));
    append16(group, ids.at(i));
  }
  return group;
}

bool iconGroupIds(ByteView group, std::vector<std::uint16_t>& ids) {
  ids.clear();
  std::uint16_t count = 0;
  // Only the count at byte 4 of the 6-byte header is read, and the whole entry table must fit
  // before any id is taken.
  if (!read16(group, 4, count) ||
      !inRange(group.size(), kIconDirectorySize, std::size_t{count} * kGroupEntrySize)) {
    return false;
  }
  // The id sits at byte 12 of each entry, after the width-to-size fields.
  for (std::size_t i = 0; i < count; ++i) {
    std::uint16_t id = 0;
    (void)read16(group, kIconDirectorySize + i * kGroupEntrySize + 12, id);
    ids.push_back(id);
  }
  return true;
}

}  // namespace brand
