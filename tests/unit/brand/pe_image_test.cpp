#include "pe_image.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

using fixtures::readFixture;

std::uint32_t field32(ByteView bytes, std::size_t offset) {
  std::uint32_t value = 0;
  EXPECT_TRUE(read32(bytes, offset, value));
  return value;
}

std::string refusal(const Bytes& file) {
  PeImage image;
  std::string error;
  EXPECT_FALSE(readPeImage(file, image, error));
  return error;
}

class PeImageTest : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    file = readFixture(GetParam());
    ASSERT_FALSE(file.empty());
    std::string error;
    ASSERT_TRUE(readPeImage(file, image, error)) << error;
  }

  const Section& rsrc() const { return image.sections[image.resources]; }
  const Section& reloc() const { return image.sections[*image.relocations]; }

  Bytes file;
  PeImage image;
};

TEST_P(PeImageTest, FindsTheResourcesAndTheRelocationsBehindThem) {
  EXPECT_EQ(rsrc().name, ".rsrc");
  ASSERT_TRUE(image.relocations.has_value());
  EXPECT_EQ(reloc().name, ".reloc");
  EXPECT_EQ(image.fileAlignment, 0x200u);
  EXPECT_EQ(image.sectionAlignment, 0x1000u);
}

TEST_P(PeImageTest, ComputesTheChecksumTheLinkerWrote) {
  const std::uint32_t stored = field32(file, checksumOffset(image));
  EXPECT_NE(stored, 0u);
  EXPECT_EQ(peChecksum(file, checksumOffset(image)), stored);
}

TEST_P(PeImageTest, GrownResourcesMoveTheRelocationsAndKeepEveryOtherSection) {
  // Three pages of resources: more than the room before .reloc.
  Bytes resources(0x2345, 0);
  for (std::size_t i = 0; i < resources.size(); ++i) {
    resources[i] = static_cast<std::uint8_t>(i * 7);
  }
  Bytes out;
  std::string error;
  ASSERT_TRUE(replaceResourceSection(file, image, resources, out, error)) << error;

  PeImage branded;
  ASSERT_TRUE(readPeImage(out, branded, error)) << error;
  const Section& newRsrc = branded.sections[branded.resources];
  const Section& newReloc = branded.sections[*branded.relocations];
  EXPECT_EQ(newRsrc.virtualAddress, rsrc().virtualAddress);
  EXPECT_EQ(newRsrc.virtualSize, 0x2345u);
  EXPECT_EQ(newRsrc.rawSize, 0x2400u);
  EXPECT_EQ(newReloc.virtualAddress, rsrc().virtualAddress + 0x3000);
  EXPECT_EQ(newReloc.rawOffset, rsrc().rawOffset + 0x2400);
  EXPECT_EQ(branded.directories[kRelocationDirectory].rva, newReloc.virtualAddress);
  EXPECT_EQ(branded.directories[kRelocationDirectory].size,
            image.directories[kRelocationDirectory].size);
  EXPECT_EQ(branded.directories[kResourceDirectory].size, 0x2345u);
  EXPECT_EQ(field32(out, image.optionalHeader + 56), newReloc.virtualAddress + 0x1000)
      << "SizeOfImage";
  EXPECT_EQ(field32(out, image.optionalHeader + 8),
            field32(file, image.optionalHeader + 8) + 0x2400 - rsrc().rawSize)
      << "SizeOfInitializedData";
  EXPECT_EQ(field32(out, checksumOffset(branded)), peChecksum(out, checksumOffset(branded)));

  // Every other section, and the relocations, keep their bytes.
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const Section& before = image.sections[i];
    const Section& after = branded.sections[i];
    if (i == image.resources) {
      EXPECT_TRUE(std::equal(resources.begin(), resources.end(), out.begin() + after.rawOffset));
      continue;
    }
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.rawSize, before.rawSize);
    EXPECT_TRUE(std::equal(file.begin() + before.rawOffset,
                           file.begin() + before.rawOffset + before.rawSize,
                           out.begin() + after.rawOffset))
        << before.name;
  }
  EXPECT_EQ(out.size(), std::size_t{newReloc.rawOffset} + newReloc.rawSize);
}

TEST_P(PeImageTest, TheSameResourcesGiveTheSameFile) {
  const ByteView resources = resourceSectionBytes(file, image);
  Bytes out;
  std::string error;
  ASSERT_TRUE(replaceResourceSection(file, image, resources, out, error)) << error;
  EXPECT_EQ(out, file);
}

TEST_P(PeImageTest, RefusesASignedFile) {
  write32(file, image.directoryTable + kCertificateDirectory * 8, 0x1234);
  write32(file, image.directoryTable + kCertificateDirectory * 8 + 4, 0x100);
  EXPECT_NE(refusal(file).find("branding comes before signing"), std::string::npos);
}

TEST_P(PeImageTest, RefusesDataAfterTheLastSection) {
  file.resize(file.size() + 16, 0xAB);
  EXPECT_NE(refusal(file).find("16 bytes after its last section"), std::string::npos);
}

TEST_P(PeImageTest, RefusesASectionOtherThanTheRelocationsAfterTheResources) {
  // Without the relocations' directory entry, .reloc is just a section
  // that follows .rsrc.
  write32(file, image.directoryTable + kRelocationDirectory * 8, 0);
  EXPECT_EQ(refusal(file),
            "layout not supported: section .reloc follows .rsrc, and only the base relocations "
            "(.reloc) may follow it");
}

TEST_P(PeImageTest, RefusesATableTheLoaderReadsInTheResources) {
  write32(file, image.directoryTable + 1 * 8, rsrc().virtualAddress + 16);
  EXPECT_EQ(refusal(file), "layout not supported: data directory 1 lies in or after .rsrc");
}

TEST_P(PeImageTest, RefusesRelocationsThatPatchTheResources) {
  // The fixtures have one block of relocations, for the page of .data.
  const std::size_t block = reloc().rawOffset;
  Bytes intoResources = file;
  write32(intoResources, block, rsrc().virtualAddress);
  EXPECT_EQ(refusal(intoResources),
            "layout not supported: its base relocations patch .rsrc or what follows it");
  Bytes cutBlock = file;
  write32(cutBlock, block + 4, 4);
  EXPECT_EQ(refusal(cutBlock), "damaged: a block of its base relocations is cut off");
  Bytes outside = file;
  write32(outside, image.directoryTable + kRelocationDirectory * 8 + 4, 0x10000);
  EXPECT_EQ(refusal(outside), "damaged: its base relocations lie outside its sections");
}

TEST_P(PeImageTest, RefusesTheFileCutAnywhere) {
  // Every length short of the whole: the headers, the section table and
  // each section's data in turn are cut off.
  for (std::size_t length = 0; length < file.size(); length += 7) {
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    PeImage cutImage;
    std::string error;
    EXPECT_FALSE(readPeImage(cut, cutImage, error)) << length;
  }
}

TEST_P(PeImageTest, RefusesOffsetsOutOfRange) {
  const std::size_t sectionTable = rsrc().headerOffset - image.resources * 40;
  struct Damage {
    std::size_t offset;
    std::uint32_t value;
    std::string message;
  };
  const Damage damages[] = {
      {0x3C, 0xFFFFFFF0, "not a PE file: no \"PE\" signature where its DOS header points"},
      {image.directoryTable - 4, 17, "damaged: its optional header holds 17 data directories"},
      {rsrc().headerOffset + 20, 0xFFFFFF00, "damaged: section .rsrc lies outside the file"},
      {sectionTable + 16, 0x7FFFFFFF, "damaged: section .text lies outside the file"},
      {image.optionalHeader + 36, 0x300,
       "damaged: file alignment 0x300 and section alignment 0x1000"},
  };
  for (const Damage& damage : damages) {
    Bytes damaged = file;
    write32(damaged, damage.offset, damage.value);
    EXPECT_EQ(refusal(damaged), damage.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, PeImageTest, testing::ValuesIn(fixtures::executableNames()),
                         fixtures::machineName);

TEST(PeImage, RefusesWhatIsNoPeFile) {
  EXPECT_EQ(refusal(fixtures::bytesOf("")), "not a PE file: it does not start with \"MZ\"");
  EXPECT_EQ(refusal(fixtures::bytesOf("#!/bin/sh\necho hello\n")),
            "not a PE file: it does not start with \"MZ\"");
  Bytes dosOnly(0x80, 0);
  dosOnly[0] = 'M';
  dosOnly[1] = 'Z';
  write32(dosOnly, 0x3C, 0x40);
  EXPECT_EQ(refusal(dosOnly), "not a PE file: no \"PE\" signature where its DOS header points");
}

TEST(PeChecksum, SumsWordsWithTheirCarriesAndAddsTheLength) {
  struct Case {
    Bytes file;
    std::size_t checksumAt;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {{}, 0, 0},
      // 0x0201 + 0x0403 + a last odd byte 0x05, plus the length 5.
      {{1, 2, 3, 4, 5}, 100, 0x0609 + 5},
      // 0xFFFF + 0x0002 carries: 0x10001 folds to 0x0002.
      {{0xFF, 0xFF, 0x02, 0x00}, 100, 0x0002 + 4},
      // Folded at every step: 0xFFFF + 0xFFFF + 0x0001 is 1, where a sum
      // folded once at the end would leave 0x10000.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}, 100, 0x0001 + 6},
      // The checksum field's own bytes count as zero, at an odd offset too.
      {{1, 0, 0xAA, 0xBB, 0xCC, 0xDD, 2, 0}, 2, 0x0003 + 8},
      {{1, 0xAA, 0xBB, 0xCC, 0xDD, 0, 2, 0}, 1, 0x0003 + 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(peChecksum(c.file, c.checksumAt), c.expected);
  }
}

}  // namespace
}  // namespace brand
