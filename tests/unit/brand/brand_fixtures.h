// What the brand tool's tests work on: the small executables that
// fixtures/make_fixtures.sh built with the mingw-w64 linker and resource
// compiler (real linker output: a one-image icon, a version record, the
// launcher's manifest, string tables in two languages, a named type and a
// named resource), and icons made up in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.h"
#include "icon_file.h"
#include "pe_image.h"
#include "resource_tree.h"

namespace brand::fixtures {

// The executables for both machines, PE32+ and PE32.
inline const std::vector<std::string>& executableNames() {
  static const std::vector<std::string> names = {"tiny_x86_64.exe", "tiny_i686.exe"};
  return names;
}

// The machine in a test's name: x86_64 for tiny_x86_64.exe.
inline std::string machineName(const testing::TestParamInfo<std::string>& param) {
  return param.param.substr(5, param.param.size() - 9);
}

// A file of the source tree, such as "res/launcher.ico".
inline Bytes readSourceFile(const std::string& path) {
  std::ifstream stream(std::string(LAUNCHER_SOURCE_DIR) + "/" + path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline Bytes readFixture(const std::string& name) {
  return readSourceFile("tests/unit/brand/fixtures/" + name);
}

// The resource tree of an executable, which the test expects to read.
inline ResourceTree treeOf(ByteView file) {
  PeImage image;
  ResourceTree tree;
  std::string error;
  EXPECT_TRUE(readPeImage(file, image, error)) << error;
  EXPECT_TRUE(readResourceTree(resourceSectionBytes(file, image),
                               image.sections[image.resources].virtualAddress, tree, error))
      << error;
  return tree;
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void put32BigEndian(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift & 0xFF));
  }
}

// The start of a PNG image: its signature and header chunk, which is all
// the tool reads of it, followed by `tail` bytes standing for the rest.
inline Bytes pngImage(std::uint32_t width, std::uint32_t height, std::uint8_t colorType = 6,
                      std::size_t tail = 12) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  put32BigEndian(png, width);
  put32BigEndian(png, height);
  png.push_back(8);  // bits per channel
  png.push_back(colorType);
  png.insert(png.end(), {0, 0, 0});
  for (std::size_t i = 0; i < tail; ++i) {
    png.push_back(static_cast<std::uint8_t>(i * 31 + width));
  }
  return png;
}

// A 32-bit bitmap image as icon files hold it: its header, then colour and
// mask bytes standing for the pixels.
inline Bytes bitmapImage(std::int32_t size) {
  Bytes bitmap;
  append32(bitmap, 40);
  append32(bitmap, static_cast<std::uint32_t>(size));
  append32(bitmap, static_cast<std::uint32_t>(size * 2));
  append16(bitmap, 1);
  append16(bitmap, 32);
  bitmap.resize(40 + static_cast<std::size_t>(size) * 3, static_cast<std::uint8_t>(size));
  return bitmap;
}

// An .ico file holding `images` in order, with their directory entries.
inline Bytes icoFile(const std::vector<IconImage>& images) {
  Bytes ico;
  append16(ico, 0);
  append16(ico, 1);
  append16(ico, static_cast<std::uint16_t>(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (const IconImage& image : images) {
    ico.insert(ico.end(), {image.width, image.height, image.colorCount, image.reserved});
    append16(ico, image.planes);
    append16(ico, image.bitCount);
    append32(ico, static_cast<std::uint32_t>(image.data.size()));
    append32(ico, static_cast<std::uint32_t>(offset));
    offset += image.data.size();
  }
  for (const IconImage& image : images) {
    appendBytes(ico, image.data);
  }
  return ico;
}

// Three images as an icon editor saves them: two bitmaps and a PNG image of
// 256 pixels, whose entry says 0.
inline std::vector<IconImage> threeImages() {
  return {IconImage{16, 16, 0, 0, 1, 32, bitmapImage(16)},
          IconImage{32, 32, 0, 0, 1, 32, bitmapImage(32)},
          IconImage{0, 0, 0, 0, 1, 32, pngImage(256, 256)}};
}

}  // namespace brand::fixtures
