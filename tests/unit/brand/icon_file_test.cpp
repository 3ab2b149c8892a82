#include "icon_file.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

using fixtures::bitmapImage;
using fixtures::icoFile;
using fixtures::pngImage;

std::string refusal(const Bytes& file) {
  std::vector<IconImage> images;
  std::string error;
  EXPECT_FALSE(readIconFile(file, images, error));
  return error;
}

TEST(IconFile, ReadsEveryImageOfAnIcoFileWithItsEntry) {
  const std::vector<IconImage> images = fixtures::threeImages();
  std::vector<IconImage> read;
  std::string error;
  ASSERT_TRUE(readIconFile(icoFile(images), read, error)) << error;
  EXPECT_EQ(read, images);
}

TEST(IconFile, ReadsTheIconTheLauncherIsBuiltWith) {
  const Bytes ico = fixtures::readSourceFile("res/launcher.ico");
  std::vector<IconImage> read;
  std::string error;
  ASSERT_TRUE(readIconFile(ico, read, error)) << error;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].width, 32);
  EXPECT_EQ(read[0].bitCount, 32);
}

TEST(IconFile, MakesAPngImageAnIconOfOneImage) {
  struct Case {
    std::uint32_t size;
    std::uint8_t colorType;
    std::uint8_t entrySize;
    std::uint16_t bitCount;
  };
  const Case cases[] = {{256, 6, 0, 32}, {48, 2, 48, 24}, {1, 3, 1, 8}, {255, 4, 255, 16}};
  for (const Case& c : cases) {
    const Bytes png = pngImage(c.size, c.size, c.colorType);
    std::vector<IconImage> read;
    std::string error;
    ASSERT_TRUE(readIconFile(png, read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], (IconImage{c.entrySize, c.entrySize, 0, 0, 1, c.bitCount, png}));
  }
}

TEST(IconFile, RefusesWhatIsNoIcon) {
  Bytes noImages = icoFile({});
  Bytes tooMany = icoFile({});
  write16(tooMany, 4, 257);
  Bytes cutDirectory = icoFile(fixtures::threeImages());
  cutDirectory.resize(6 + 16 * 2);
  Bytes outside = icoFile(fixtures::threeImages());
  write32(outside, 6 + 16 + 12, 0xFFFFFFF0);
  Bytes emptyImage = icoFile(fixtures::threeImages());
  write32(emptyImage, 6 + 8, 0);
  const IconImage text{16, 16, 0, 0, 1, 32, fixtures::bytesOf("not a picture at all")};
  const IconImage largePng{0, 0, 0, 0, 1, 32, pngImage(512, 512)};
  Bytes cutPng = pngImage(16, 16);
  cutPng.resize(20);
  Bytes huge(kIconFileLimit + 1, 0);

  const std::pair<Bytes, std::string> cases[] = {
      {{}, "not an icon: it is neither an .ico file nor a PNG image"},
      {fixtures::bytesOf("GIF89a......"),
       "not an icon: it is neither an .ico file nor a PNG image"},
      {{0, 0, 2, 0, 1, 0}, "not an icon: it is neither an .ico file nor a PNG image"},  // a cursor
      {noImages, "not an icon: it holds no image"},
      {tooMany, "too many images for an icon: 257 (at most 256)"},
      {cutDirectory, "damaged icon: its directory is cut off"},
      {outside, "damaged icon: image 2 lies outside the file"},
      {emptyImage, "damaged icon: image 1 lies outside the file"},
      {icoFile({text}), "bad icon: image 1 is neither a bitmap nor a PNG image"},
      {icoFile({fixtures::threeImages()[0], largePng}),
       "bad icon: image 2: a PNG image of 512x512 pixels cannot be an icon, whose images are at "
       "most 256x256"},
      {pngImage(257, 16),
       "a PNG image of 257x16 pixels cannot be an icon, whose images are at "
       "most 256x256"},
      {pngImage(16, 16, 5), "damaged PNG image: colour type 5"},
      {cutPng, "damaged PNG image: it does not start with its header chunk"},
      {huge, "too large for an icon: 16777217 bytes (at most 16 MB)"},
  };
  for (const auto& [file, message] : cases) {
    EXPECT_EQ(refusal(file), message);
  }
}

TEST(IconFile, AGroupListsEachImageUnderItsId) {
  const std::vector<IconImage> images = fixtures::threeImages();
  const Bytes group = iconGroup(images, {4, 9, 2});
  ASSERT_EQ(group.size(), 6u + 3 * 14);
  // The entry of the PNG image: 0 for 256 pixels, its size, its id.
  const Bytes third(group.begin() + 6 + 2 * 14, group.end());
  Bytes expected = {0, 0, 0, 0, 1, 0, 32, 0};
  append32(expected, static_cast<std::uint32_t>(images[2].data.size()));
  append16(expected, 2);
  EXPECT_EQ(third, expected);
  std::vector<std::uint16_t> ids;
  ASSERT_TRUE(iconGroupIds(group, ids));
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{4, 9, 2}));
  EXPECT_FALSE(iconGroupIds(Bytes(group.begin(), group.end() - 1), ids));
}

}  // namespace
}  // namespace brand
