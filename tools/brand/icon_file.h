// Icons as branding takes them: an .ico file with one or more images
// (bitmaps or PNG images), or a single PNG image, which becomes an icon of
// one image. In an executable each image is a resource of its own
// (RT_ICON), and a group (RT_GROUP_ICON) lists them with the sizes the
// system chooses from.
//
//   std::vector<IconImage> images;
//   if (!readIconFile(file, images, error)) ...
//   Bytes group = iconGroup(images, ids);  // ids: the RT_ICON ids given to the images
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"

namespace brand {

// An icon file larger than this, or with more images, is no icon anyone
// meant to give: real ones with every size up to 256 pixels stay well
// below both.
constexpr std::size_t kIconFileLimit = std::size_t{16} << 20;
constexpr std::size_t kIconImageLimit = 256;

// One image with the fields of its directory entry, which the group
// repeats; a width or height of 0 means 256 pixels.
struct IconImage {
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint8_t colorCount = 0;
  std::uint8_t reserved = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  Bytes data;

  friend bool operator==(const IconImage&, const IconImage&) = default;
};

// Reads an .ico file or a PNG image, told apart by their first bytes. Each
// image of an .ico file must lie within it and be a bitmap or a PNG image;
// a PNG image is at most 256 pixels wide and high. The directory entries of
// an .ico file are taken as they are.
bool readIconFile(ByteView file, std::vector<IconImage>& images, std::string& error);

// The group resource that lists `images` under the RT_ICON ids `ids`.
Bytes iconGroup(const std::vector<IconImage>& images, const std::vector<std::uint16_t>& ids);

// The RT_ICON ids a group resource lists; false when the group is damaged.
bool iconGroupIds(ByteView group, std::vector<std::uint16_t>& ids);

}  // namespace brand
