#include "resource_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "pe_image.h"
#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

ResourceId number(std::uint16_t value) { return ResourceId{false, value, {}}; }
ResourceId named(std::u16string value) { return ResourceId{true, 0, std::move(value)}; }

const ResourceName* findEntry(const ResourceTree& tree, const ResourceId& type,
                              const ResourceId& name) {
  for (const ResourceType& t : tree.types) {
    for (const ResourceName& n : t.names) {
      if (t.id == type && n.id == name) {
        return &n;
      }
    }
  }
  return nullptr;
}

// The addresses of every leaf's data in a built section, found by walking
// its three levels of directories.
std::vector<std::uint32_t> dataAddresses(ByteView section) {
  std::vector<std::uint32_t> addresses;
  const auto entries = [&](std::uint32_t directory) {
    std::uint16_t named = 0;
    std::uint16_t numbered = 0;
    EXPECT_TRUE(read16(section, directory + 12, named) &&
                read16(section, directory + 14, numbered));
    std::vector<std::uint32_t> targets;
    for (std::uint32_t i = 0; i < std::uint32_t{named} + numbered; ++i) {
      std::uint32_t target = 0;
      EXPECT_TRUE(read32(section, directory + 16 + i * 8 + 4, target));
      targets.push_back(target & 0x7FFFFFFF);
    }
    return targets;
  };
  for (const std::uint32_t type : entries(0)) {
    for (const std::uint32_t name : entries(type)) {
      for (const std::uint32_t dataEntry : entries(name)) {
        std::uint32_t address = 0;
        EXPECT_TRUE(read32(section, dataEntry, address));
        addresses.push_back(address);
      }
    }
  }
  return addresses;
}

class ResourceTreeTest : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    file = fixtures::readFixture(GetParam());
    std::string error;
    ASSERT_TRUE(readPeImage(file, image, error)) << error;
    section = resourceSectionBytes(file, image);
    rva = image.sections[image.resources].virtualAddress;
    ASSERT_TRUE(readResourceTree(section, rva, tree, error)) << error;
  }

  Bytes file;
  PeImage image;
  ByteView section;
  std::uint32_t rva = 0;
  ResourceTree tree;
};

TEST_P(ResourceTreeTest, ReadsWhatTheResourceCompilerWrote) {
  std::vector<ResourceId> types;
  for (const ResourceType& type : tree.types) {
    types.push_back(type.id);
  }
  EXPECT_EQ(types, (std::vector<ResourceId>{named(u"MYTYPE"), number(kIconType), number(6),
                                            number(10), number(kIconGroupType),
                                            number(kVersionType), number(kManifestType)}));
  const ResourceType& strings = *findType(tree, 6);
  ASSERT_EQ(strings.names.size(), 1u);
  ASSERT_EQ(strings.names[0].languages.size(), 2u);
  EXPECT_EQ(strings.names[0].languages[0].language, number(1031));
  EXPECT_EQ(strings.names[0].languages[1].language, number(1033));
  EXPECT_EQ(findType(tree, 10)->names[0].id, named(u"APPDATA"));
  EXPECT_EQ(findType(tree, 10)->names[0].languages[0].data, fixtures::bytesOf("payload"));
  EXPECT_EQ(tree.types[0].names[0].languages[0].data, fixtures::bytesOf("typed"));
  EXPECT_EQ(findName(tree, kManifestType, 1)->languages[0].data.size(), 1572u);
}

TEST_P(ResourceTreeTest, RebuildsTheLinkersSectionByteForByte) {
  Bytes rebuilt;
  std::string error;
  ASSERT_TRUE(buildResourceTree(tree, rva, rebuilt, error)) << error;
  EXPECT_EQ(rebuilt, Bytes(section.begin(), section.end()));
}

TEST_P(ResourceTreeTest, PutsNewEntriesInOrderAndReadsThemBack) {
  // New entries at the end of each list: the build sorts them, names
  // first, and keeps each leaf's language, code page and bytes, and each
  // directory's stamp.
  const ResourceTree original = tree;
  ResourceType& icons = *findType(tree, kIconType);
  icons.names.push_back(ResourceName{number(9), {}, {ResourceLeaf{number(7), 1252, {1, 2, 3}}}});
  icons.names.push_back(ResourceName{named(u"ZED"), {}, {ResourceLeaf{number(0), 0, {4}}}});
  icons.names.push_back(ResourceName{named(u"ALPHA"), {}, {ResourceLeaf{number(0), 0, {}}}});
  tree.types.push_back(ResourceType{named(u"AAA"), {3, 4, 5, 6}, {}});
  tree.types.back().names.push_back(
      ResourceName{number(1), {}, {ResourceLeaf{named(u"L"), 0, {5}}}});
  Bytes rebuilt;
  std::string error;
  ASSERT_TRUE(buildResourceTree(tree, 0x40000, rebuilt, error)) << error;

  ResourceTree reread;
  ASSERT_TRUE(readResourceTree(rebuilt, 0x40000, reread, error)) << error;
  ASSERT_EQ(reread.types.size(), original.types.size() + 1);
  EXPECT_EQ(reread.types[0].id, named(u"AAA"));
  EXPECT_EQ(reread.types[0].stamp, (DirectoryStamp{3, 4, 5, 6}));
  EXPECT_EQ(reread.types[0].names[0].languages[0].language, named(u"L"));
  std::vector<ResourceId> iconNames;
  for (const ResourceName& name : findType(reread, kIconType)->names) {
    iconNames.push_back(name.id);
  }
  EXPECT_EQ(iconNames,
            (std::vector<ResourceId>{named(u"ALPHA"), named(u"ZED"), number(1), number(9)}));
  EXPECT_EQ(findName(reread, kIconType, 9)->languages[0],
            (ResourceLeaf{number(7), 1252, {1, 2, 3}}));
  for (const ResourceType& type : original.types) {
    for (const ResourceName& name : type.names) {
      const ResourceName* found = findEntry(reread, type.id, name.id);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, name);
    }
  }
}

TEST_P(ResourceTreeTest, AlignsEveryLeafsDataTo8Bytes) {
  // Data of 3 bytes, and of 5 in the fixture, leave the next leaf's data
  // to be aligned.
  findType(tree, 10)->names[0].languages[0].data = fixtures::bytesOf("odd");
  Bytes rebuilt;
  std::string error;
  ASSERT_TRUE(buildResourceTree(tree, rva, rebuilt, error)) << error;
  const std::vector<std::uint32_t> addresses = dataAddresses(rebuilt);
  EXPECT_EQ(addresses.size(), 8u);
  for (const std::uint32_t address : addresses) {
    EXPECT_EQ(address % 8, 0u);
  }
  EXPECT_EQ(rebuilt.size() % 8, 0u);
}

INSTANTIATE_TEST_SUITE_P(Machines, ResourceTreeTest, testing::ValuesIn(fixtures::executableNames()),
                         fixtures::machineName);

// A tree written by hand: a root with one type, one name and one language.
Bytes smallTree() {
  Bytes bytes;
  const auto directory = [&](std::uint16_t numbered) {
    bytes.resize(bytes.size() + 12, 0);
    append16(bytes, 0);
    append16(bytes, numbered);
  };
  directory(1);
  append32(bytes, 3);           // type 3
  append32(bytes, 0x80000018);  // its names' directory
  directory(1);                 // at 0x18
  append32(bytes, 1);
  append32(bytes, 0x80000030);
  directory(1);  // at 0x30
  append32(bytes, 0);
  append32(bytes, 0x48);  // the data entry
  append32(bytes, 0x1000 + 0x58);
  append32(bytes, 4);
  append32(bytes, 0);
  append32(bytes, 0);
  appendBytes(bytes, fixtures::bytesOf("DATA"));
  return bytes;
}

TEST(ResourceTree, RefusesDamagedTrees) {
  struct Damage {
    std::size_t offset;
    std::uint32_t value;
    std::string message;
  };
  const Damage damages[] = {
      {0x14, 0x80000000, "damaged resource tree: a directory is reached twice"},
      {0x14, 0x80001000, "damaged resource tree: a directory lies outside the section"},
      {0x0C, 0x0001FFFF, "damaged resource tree: a directory's entries lie outside the section"},
      {0x2C, 0x48, "damaged resource tree: resource data where a directory belongs"},
      {0x44, 0x80000000, "damaged resource tree: a directory where resource data belongs"},
      {0x44, 0x56, "damaged resource tree: a data entry lies outside the section"},
      {0x48, 0x0FFF, "damaged resource tree: resource data lies outside the section"},
      {0x4C, 5, "damaged resource tree: resource data lies outside the section"},
      {0x10, 0x80000100, "damaged resource tree: an entry's name lies outside the section"},
      {0x10, 0x00010003, "damaged resource tree: an entry's number is larger than 16 bits"},
  };
  ResourceTree tree;
  std::string error;
  ASSERT_TRUE(readResourceTree(smallTree(), 0x1000, tree, error)) << error;
  EXPECT_EQ(findName(tree, 3, 1)->languages[0].data, fixtures::bytesOf("DATA"));
  for (const Damage& damage : damages) {
    Bytes bytes = smallTree();
    write32(bytes, damage.offset, damage.value);
    EXPECT_FALSE(readResourceTree(bytes, 0x1000, tree, error)) << damage.message;
    EXPECT_EQ(error, damage.message);
  }
}

TEST(ResourceTree, RefusesAnEntryNamedTwice) {
  ResourceType type{
      number(3), {}, {ResourceName{number(1), {}, {ResourceLeaf{number(0), 0, {1}}}}}};
  ResourceTree twice;
  twice.types = {type, type};
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(buildResourceTree(twice, 0x1000, bytes, error)) << error;
  ResourceTree tree;
  EXPECT_FALSE(readResourceTree(bytes, 0x1000, tree, error));
  EXPECT_EQ(error, "damaged resource tree: a directory names the same entry twice");
}

TEST(ResourceTree, RefusesLeavesThatRepeatTheSameData) {
  // Two languages whose data entries both name the whole section: more
  // data than the section holds, as a small file that asks for a huge
  // rebuild would.
  ResourceTree tree;
  tree.types = {
      ResourceType{number(3),
                   {},
                   {ResourceName{number(1),
                                 {},
                                 {ResourceLeaf{number(0), 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                                  ResourceLeaf{number(1), 0, {1, 2, 3, 4, 5, 6, 7, 8}}}}}}};
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(buildResourceTree(tree, 0x1000, bytes, error)) << error;
  ASSERT_EQ(bytes.size(), 0x80u);
  for (const std::size_t dataEntry : {0x50, 0x60}) {
    write32(bytes, dataEntry, 0x1000);
    write32(bytes, dataEntry + 4, 0x80);
  }
  EXPECT_FALSE(readResourceTree(bytes, 0x1000, tree, error));
  EXPECT_EQ(error, "damaged resource tree: its resources hold more data than the section");
}

}  // namespace
}  // namespace brand
