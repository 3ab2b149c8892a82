/*
 * Tests reading, editing and writing a Windows version record, using the record the resource
 * compiler put into the x86_64 fixture. Each test reads the record into a tree of VersionBlock
 * nodes, may change it with editVersionRecord and a VersionEdit, and writes it back with
 * writeVersionRecord. The helper edited() runs read, edit, write and read again, so assertions
 * check what the written bytes say rather than the tree in memory. The other tests damage single
 * 16-bit words at known offsets, or build trees by hand, to reach each refusal message.
 */
#include "version_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pe_image.h"
#include "resource_tree.h"
#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

// The record the resource compiler wrote into the x86_64 fixture.
Bytes fixtureRecord() {
  ResourceTree tree = fixtures::treeOf(fixtures::readFixture("tiny_x86_64.exe"));
  // The record is the data of the first language entry under the version resource named 1.
  return findName(tree, kVersionType, 1)->languages.at(0).data;
}

// Every string of the first table, in order.
std::vector<std::pair<std::u16string, std::u16string>> strings(const VersionBlock& root) {
  // Only the first string table is collected; with no StringFileInfo or no table the list is
  // empty, so a comparison then fails by showing an empty list.
  std::vector<std::pair<std::u16string, std::u16string>> found;
  const VersionBlock* info = findChild(root, u"StringFileInfo");
  if (info != nullptr && !info->children.empty()) {
    for (const VersionBlock& string : info->children[0].children) {
      found.emplace_back(string.key, textValue(string));
    }
  }
  return found;
}

std::uint32_t fixedField(const VersionBlock& root, std::size_t offset) {
  // EXPECT rather than ASSERT lets a short fixed part be reported while the caller compares
  // against 0.
  std::uint32_t value = 0;
  EXPECT_TRUE(read32(root.value, offset, value));
  return value;
}

VersionBlock edited(const Bytes& record, const VersionEdit& edit) {
  VersionBlock root;
  Bytes written;
  std::string error;
  // Every step uses EXPECT, so a failing step prints its error and the later steps still run on
  // whatever was produced.
  EXPECT_TRUE(readVersionRecord(record, root, error)) << error;
  EXPECT_TRUE(editVersionRecord(root, edit, error)) << error;
  EXPECT_TRUE(writeVersionRecord(root, written, error)) << error;
  VersionBlock reread;
  EXPECT_TRUE(readVersionRecord(written, reread, error)) << error;
  return reread;
}

TEST(VersionRecord, ReadsAndWritesTheResourceCompilersRecordByteForByte) {
  const Bytes record = fixtureRecord();
  VersionBlock root;
  std::string error;
  ASSERT_TRUE(readVersionRecord(record, root, error)) << error;
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  // The fixed part holds versions as two 32-bit words with the first number in the high half:
  // 0x00010002 is 1.2 and 0x00030004 is 3.4.
  EXPECT_EQ(fixedField(root, 8), 0x00010002u);
  EXPECT_EQ(fixedField(root, 12), 0x00030004u);
  EXPECT_EQ(strings(root), (std::vector<std::pair<std::u16string, std::u16string>>{
                               {u"CompanyName", u"Fixture Ltd"},
                               {u"FileDescription", u"Tiny fixture"},
                               {u"FileVersion", u"1.2.3.4"},
                               {u"LegalCopyright", u"© Fixtüre 日本"},
                               {u"ProductName", u"Tiny"},
                               {u"ProductVersion", u"1.2"}}));
  Bytes written;
  ASSERT_TRUE(writeVersionRecord(root, written, error)) << error;
  // Byte equality shows that the writer reproduces the compiler's lengths and padding exactly, not
  // just a record that reads the same.
  EXPECT_EQ(written, record);
}

TEST(VersionRecord, ChangesOnlyWhatWasAskedAndAddsNewKeysAtTheEnd) {
  const Bytes record = fixtureRecord();
  VersionEdit edit;
  // ProductName is given twice and the later value wins; CompanyName is replaced where it stands,
  // and the unknown Comments key is appended after the existing strings.
  edit.strings = {{u"ProductName", u"Notes ü 日 ©"},
                  {u"Comments", u"new"},
                  {u"CompanyName", u"Exämple"},
                  {u"ProductName", u"Notes 日本 ©"}};
  edit.fileVersion = VersionNumbers{2, 1, 0, 7};
  edit.productVersion = VersionNumbers{65535, 0, 1, 0};
  const VersionBlock root = edited(record, edit);

  EXPECT_EQ(strings(root), (std::vector<std::pair<std::u16string, std::u16string>>{
                               {u"CompanyName", u"Exämple"},
                               {u"FileDescription", u"Tiny fixture"},
                               {u"FileVersion", u"1.2.3.4"},
                               {u"LegalCopyright", u"© Fixtüre 日本"},
                               {u"ProductName", u"Notes 日本 ©"},
                               {u"ProductVersion", u"1.2"},
                               {u"Comments", u"new"}}));
  // {2,1,0,7} becomes 0x00020001 at offset 8 and 0x00000007 at 12; product version {65535,0,1,0}
  // becomes 0xFFFF0000 and 0x00010000 at 16 and 20.
  EXPECT_EQ(fixedField(root, 8), 0x00020001u);
  EXPECT_EQ(fixedField(root, 12), 0x00000007u);
  EXPECT_EQ(fixedField(root, 16), 0xFFFF0000u);
  EXPECT_EQ(fixedField(root, 20), 0x00010000u);

  // The rest of the fixed part and the language list are as they were.
  VersionBlock original;
  std::string error;
  ASSERT_TRUE(readVersionRecord(record, original, error)) << error;
  // Only the version words before offset 24 may differ from the original fixed part.
  EXPECT_TRUE(std::equal(root.value.begin() + 24, root.value.end(), original.value.begin() + 24));
  EXPECT_EQ(*findChild(root, u"VarFileInfo"), *findChild(original, u"VarFileInfo"));
  // A string holds its characters and a NUL, and says so.
  const VersionBlock& name = findChild(root, u"StringFileInfo")->children[0].children[4];
  // Index 4 is ProductName in table order. Type 1 marks text: "Notes 日本 ©" is 10 UTF-16 units plus
  // a NUL, giving valueLength 11 and 22 bytes.
  EXPECT_EQ(name.type, 1);
  EXPECT_EQ(name.valueLength, 11);
  EXPECT_EQ(name.value.size(), 22u);
}

TEST(VersionRecord, WritesEveryBlockWithItsLengthAndOn32BitBoundaries) {
  VersionEdit edit;
  // Keys and values of odd and even lengths shift what follows them.
  edit.strings = {{u"A", u""}, {u"Odd", u"x"}, {u"Even", u"xy"}, {u"K", u"日"}};
  VersionBlock root;
  Bytes written;
  std::string error;
  ASSERT_TRUE(readVersionRecord(fixtureRecord(), root, error)) << error;
  ASSERT_TRUE(editVersionRecord(root, edit, error)) << error;
  ASSERT_TRUE(writeVersionRecord(root, written, error)) << error;
  // Walk the blocks: each length ends inside its parent, and each child
  // starts on a 32-bit boundary.
  std::size_t blocks = 0;
  // The generic lambda takes itself as a parameter so that it can recurse. A block begins with a
  // 16-bit length of at least 6, and its header is 6 bytes plus the key in UTF-16 with its NUL,
  // padded to 4 bytes. The value counts characters when the type is 1 and bytes otherwise, and
  // children start after the value, padded to 4. For key "A", 6 + 4 = 10 rounds up to 12.
  const auto walk = [&](auto& self, std::size_t at, std::size_t end) -> void {
    while (at + 6 <= end) {
      EXPECT_EQ(at % 4, 0u);
      std::uint16_t length = 0;
      ASSERT_TRUE(read16(written, at, length));
      ASSERT_GE(length, 6);
      ASSERT_LE(at + length, end);
      ++blocks;
      VersionBlock block;
      std::string ignored;
      // Parsing the slice as a record of its own yields this block's key, type and valueLength.
      ASSERT_TRUE(readVersionRecord(slice(written, at, length), block, ignored));
      const std::size_t header = alignUp(6 + (block.key.size() + 1) * 2, 4);
      const std::size_t value = block.type == 1 ? block.valueLength * 2u : block.valueLength;
      if (!block.children.empty()) {
        self(self, at + alignUp(header + value, 4), at + length);
      }
      // A block's length excludes its trailing padding, so the next sibling starts at the length
      // rounded up to 4.
      at = alignUp(at + length, 4);
    }
  };
  walk(walk, 0, written.size());
  // The root, StringFileInfo, one table, six original strings, four new strings, VarFileInfo and
  // its one child.
  EXPECT_EQ(blocks, 1u + 1 + 1 + 6 + 4 + 1 + 1);
}

TEST(VersionRecord, ARecordWithoutStringsGetsATableForItsLanguage) {
  VersionBlock root;
  std::string error;
  ASSERT_TRUE(readVersionRecord(fixtureRecord(), root, error)) << error;
  // Removing the first child drops StringFileInfo and leaves VarFileInfo at index 0; its first
  // child's value holds the language and then the code page as 16-bit words.
  root.children.erase(root.children.begin());
  // German, Windows-1252.
  write16(root.children[0].children[0].value, 0, 0x0407);
  write16(root.children[0].children[0].value, 2, 1252);
  Bytes stripped;
  ASSERT_TRUE(writeVersionRecord(root, stripped, error)) << error;
  VersionEdit edit;
  edit.strings = {{u"ProductName", u"Notes"}};
  const VersionBlock branded = edited(stripped, edit);
  ASSERT_EQ(branded.children.size(), 2u);
  EXPECT_EQ(branded.children[0].key, u"StringFileInfo");
  // The table key is the language and code page as four hex digits each: 0x0407 and 1252 = 0x04E4
  // give "040704e4".
  EXPECT_EQ(branded.children[0].children[0].key, u"040704e4");
  EXPECT_EQ(strings(branded),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"ProductName", u"Notes"}}));
  EXPECT_EQ(branded.children[1].key, u"VarFileInfo");
}

TEST(VersionRecord, ATextLongerThanItsBlockKeepsWhatTheBlockHolds) {
  // The string table's length claims 0x7E00 characters: its strings are
  // read as its text, and a string set in it is added after them. Written
  // with the length it has, the record reads back the same, and branding
  // it again changes nothing.
  Bytes record = fixtureRecord();
  // Offset 0x82 is two bytes into the table at 0x80, the word the comment above calls its length
  // in characters.
  write16(record, 0x82, 0x7E00);
  VersionEdit edit;
  edit.strings = {{u"ProductName", u"x"}};
  Bytes once;
  Bytes twice;
  std::string error;
  for (Bytes* out : {&once, &twice}) {
    VersionBlock root;
    // The first pass reads the damaged record and the second reads the first pass's output.
    ASSERT_TRUE(readVersionRecord(out == &once ? record : once, root, error)) << error;
    const VersionBlock& table = findChild(root, u"StringFileInfo")->children[0];
    EXPECT_EQ(table.value.size(), 0x15Cu - 0x18);
    ASSERT_TRUE(editVersionRecord(root, edit, error)) << error;
    ASSERT_TRUE(writeVersionRecord(root, *out, error)) << error;
  }
  // Writing the length the table really has makes a second edit reproduce the first byte for byte.
  EXPECT_EQ(twice, once);
}

TEST(VersionRecord, RefusesDamagedRecords) {
  const Bytes record = fixtureRecord();
  struct Damage {
    std::size_t offset;
    std::uint16_t value;
    std::string message;
  };
  // Offsets in the fixture's record: the root, StringFileInfo at 0x5C, its
  // table at 0x80, the table's first string at 0x98.
  const Damage damages[] = {
      {0x00, 0x1000,
       "damaged version record: a block's length of 4096 bytes does not fit the block around it"},
      {0x00, 0x0004,
       "damaged version record: a block's length of 4 bytes does not fit the block around it"},
      {0x98, 0x0003,
       "damaged version record: a block's length of 3 bytes does not fit the block around it"},
      {0x02, 0x0300, "damaged version record: the value of a block runs past its end"},
      {0x98, 0x0008, "damaged version record: a key runs past the end of its block"},
  };
  for (const Damage& damage : damages) {
    Bytes damaged = record;
    write16(damaged, damage.offset, damage.value);
    VersionBlock root;
    std::string error;
    EXPECT_FALSE(readVersionRecord(damaged, root, error)) << damage.message;
    EXPECT_EQ(error, damage.message);
  }
  VersionBlock root;
  std::string error;
  // Five bytes cannot hold even the 6-byte header.
  EXPECT_FALSE(readVersionRecord(slice(record, 0, 5), root, error));
  EXPECT_EQ(error, "damaged version record: a block is cut off");
}

TEST(VersionRecord, RefusesBlocksNestedBeyondAnyRealRecord) {
  VersionBlock deep;
  // Twelve wrappings around an empty block make 13 levels. The writer accepts them and only the
  // reader enforces the limit of 8.
  for (int level = 0; level < 12; ++level) {
    VersionBlock parent;
    parent.key = u"k";
    parent.children.push_back(std::move(deep));
    deep = std::move(parent);
  }
  Bytes bytes;
  VersionBlock root;
  std::string error;
  ASSERT_TRUE(writeVersionRecord(deep, bytes, error)) << error;
  EXPECT_FALSE(readVersionRecord(bytes, root, error));
  EXPECT_EQ(error, "damaged version record: its blocks nest deeper than 8 levels");
}

TEST(VersionRecord, RefusesARecordTooLargeForItsLengths) {
  VersionBlock root;
  std::string error;
  ASSERT_TRUE(readVersionRecord(fixtureRecord(), root, error)) << error;
  VersionEdit edit;
  // 40000 characters take 80000 bytes, beyond what a 16-bit block length can hold; the edit
  // accepts them and only the write refuses.
  edit.strings = {{u"Comments", std::u16string(40000, u'x')}};
  ASSERT_TRUE(editVersionRecord(root, edit, error)) << error;
  Bytes written;
  EXPECT_FALSE(writeVersionRecord(root, written, error));
  EXPECT_EQ(error, "the version record would be larger than the 64 KB a block can hold");
}

TEST(VersionRecord, NeedsAFixedPartForVersionNumbers) {
  VersionBlock root;
  root.key = u"VS_VERSION_INFO";
  VersionEdit edit;
  edit.fileVersion = VersionNumbers{1, 0, 0, 0};
  std::string error;
  // A root with no value has no fixed part, so version numbers have nowhere to go.
  EXPECT_FALSE(editVersionRecord(root, edit, error));
  EXPECT_EQ(error, "the version record has no fixed part to hold version numbers");
}

}  // namespace
}  // namespace brand
