/*
 * Tests reading zip and jar entries and the main section of a manifest. zipOf builds archives of
 * stored entries from local headers, a central directory and an end record, all little-endian
 * through put16 and put32. patch32 then overwrites single fields at offsets fixed by that layout
 * to make damaged archives. Fixture archives cover real deflated entries. fixedCodeStream writes
 * fixed-code DEFLATE data bit by bit, so that jarWithDeflatedManifest can build a manifest with a
 * freely chosen recorded size and CRC. The manifest tests check that reading stops at
 * kManifestReadLimit and that manifestMainAttribute looks only at the first section.
 */
#include "jar/jar_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "jar/inflate.h"
#include "unit/jar/jar_fixtures.h"

namespace launcher {
namespace {

using fixtures::fromHex;

// Writes the low 16 bits least significant byte first: 0x1234 becomes 0x34, then 0x12.
void put16(std::string& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void put32(std::string& bytes, std::uint32_t value) {
  put16(bytes, value & 0xFFFF);
  put16(bytes, value >> 16);
}

// Overwrites four bytes at `at` with a little-endian value; callers pick offsets from the header
// layout that zipOf writes.
void patch32(std::string& bytes, std::size_t at, std::uint32_t value) {
  std::string field;
  put32(field, value);
  bytes.replace(at, 4, field);
}

struct StoredEntry {
  std::string name;
  std::string data;
  std::string localExtra;  // padding in the local header only
};

// A zip file of stored entries, written as zip tools write one.
std::string zipOf(const std::vector<StoredEntry>& entries, const std::string& comment = "") {
  std::string local;
  std::string central;
  for (const StoredEntry& entry : entries) {
    // Offsets count from the start of the archive itself, so the cases that prepend a script rely
    // on the reader coping with the shift.
    const auto offset = static_cast<std::uint32_t>(local.size());
    const std::uint32_t crc = crc32(entry.data);
    const auto size = static_cast<std::uint32_t>(entry.data.size());
    put32(local, 0x04034b50);
    put16(local, 10);  // version needed
    put16(local, 0);   // flags
    put16(local, 0);   // stored
    put32(local, 0);   // time and date
    put32(local, crc);
    put32(local, size);
    put32(local, size);
    put16(local, static_cast<std::uint32_t>(entry.name.size()));
    // The central header always records an extra length of 0, so a local extra makes the local
    // header longer than the central one implies.
    put16(local, static_cast<std::uint32_t>(entry.localExtra.size()));
    local += entry.name + entry.localExtra + entry.data;

    // Central header layout as written here: flags at +8, method at +10, CRC at +16, compressed
    // size at +20, uncompressed size at +24, local header offset at +42 and the name at +46. The
    // patches below use these offsets.
    put32(central, 0x02014b50);
    put16(central, 20);  // made by
    put16(central, 10);  // version needed
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    put32(central, crc);
    put32(central, size);
    put32(central, size);
    put16(central, static_cast<std::uint32_t>(entry.name.size()));
    put16(central, 0);  // extra
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    put32(central, 0);  // external attributes
    put32(central, offset);
    central += entry.name;
  }
  std::string end;
  put32(end, 0x06054b50);
  // One 32-bit zero covers both disk-number fields, which is why patching end + 4 yields a second
  // disk. The directory size sits at +12, its offset at +16 and the comment length at +20.
  put32(end, 0);  // disks
  put16(end, static_cast<std::uint32_t>(entries.size()));
  put16(end, static_cast<std::uint32_t>(entries.size()));
  put32(end, static_cast<std::uint32_t>(central.size()));
  put32(end, static_cast<std::uint32_t>(local.size()));
  put16(end, static_cast<std::uint32_t>(comment.size()));
  return local + central + end + comment;
}

// Formats `count` lines from `format` with the index 0, 1, 2 and so on; the 64-byte buffer cuts
// each line to 63 characters.
std::string linesOf(const char* format, int count) {
  std::string text;
  for (int index = 0; index < count; ++index) {
    char line[64];
    std::snprintf(line, sizeof line, format, index);
    text += line;
  }
  return text;
}

const char kScript[] = "#!/bin/sh\nexec java -jar \"$0\" \"$@\"\n";
// The SplashScreen-Image value is split over two lines by a continuation line that starts with a
// space; kToolPicture is the joined value.
const char kToolManifest[] =
    "Manifest-Version: 1.0\r\nMain-Class: app.Main\r\n"
    "SplashScreen-Image: images/a-rather-long-folder-name-for-the-splash/pict\r\n"
    " ure-of-the-app.txt\r\nCreated-By: 17.0.15 (Debian)\r\n\r\n";
const char kToolPicture[] =
    "images/a-rather-long-folder-name-for-the-splash/picture-of-the-app.txt";

TEST(ReadZipEntry, ReadsStoredAndDeflatedEntriesOfRealArchives) {
  const std::string jarTool = fromHex(fixtures::kJarToolHex);
  const std::string infoZip = fromHex(fixtures::kInfoZipHex);
  const std::string bottles = linesOf("%d bottles on the wall, ", 30) + "\n";
  std::vector<StoredEntry> many;
  // 3000 central headers make the directory larger than one read, so the reader has to go beyond
  // its first block to find the last entry.
  for (int index = 0; index < 3000; ++index) {
    many.push_back(
        {"classes/entry-" + std::to_string(index) + ".class", std::to_string(index), ""});
  }
  const struct {
    const char* what;
    std::string zip;
    std::string entry;
    std::string content;
  } cases[] = {
      {"stored, the second of three", zipOf({{"a", "1", ""}, {"b", "22", ""}, {"c", "", ""}}), "b",
       "22"},
      {"empty", zipOf({{"a", "1", ""}, {"c", "", ""}}), "c", ""},
      {"a comment with the end signature in it after the end record",
       zipOf({{"a", "1", ""}}, std::string("PK\x05\x06", 4) + std::string(300, 'c')), "a", "1"},
      {"a local extra field longer than the central one",
       zipOf({{"a", "1", std::string(40, '\0')}, {"b", "22", std::string(3, 'x')}}), "b", "22"},
      {"a script before the archive", kScript + zipOf({{"a", "1", ""}, {"b", "22", ""}}), "b",
       "22"},
      {"a directory larger than one read", zipOf(many), "classes/entry-2999.class", "2999"},
      {"the jar tool's manifest", jarTool, "META-INF/MANIFEST.MF", kToolManifest},
      {"the jar tool's picture", jarTool, kToolPicture,
       linesOf("line %d of the splash picture\n", 40)},
      {"zip's deflated entry", infoZip, "splash.txt", bottles},
      {"zip's entry after a script", kScript + infoZip, "splash.txt", bottles},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    std::string content = "left over";
    // Each read must succeed at exactly the content's size and fail one byte below it; the preset
    // content shows that the result replaces it.
    ASSERT_TRUE(readZipEntry(MemorySource(item.zip), item.entry, content, item.content.size()));
    EXPECT_EQ(content, item.content);
    if (!item.content.empty()) {
      EXPECT_FALSE(
          readZipEntry(MemorySource(item.zip), item.entry, content, item.content.size() - 1));
    }
  }
}

TEST(ReadZipEntry, RefusesDamagedAndUnsupportedArchives) {
  const std::string good = zipOf({{"a.txt", "hello", ""}});
  // The offsets of the patches below count from the only central header and the end record of this
  // one-entry zip.
  const std::size_t central = good.find("PK\x01\x02");
  const std::size_t end = good.find("PK\x05\x06");
  const struct {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } patches[] = {
      {"a wrong CRC", central + 16, crc32("hello") ^ 1},
      {"a size that the stored data does not have", central + 24, 4},
      {"encrypted (flag bit 0)", central + 8, 1},
      {"compressed by method 12", central + 10, 12},
      {"a local header past the end", central + 42, 0x10000},
      {"a size in the 64-bit extension", central + 20, 0xFFFFFFFF},
      {"no local header signature", 0, 0x04034b51},
      {"no central header signature", central, 0},
      {"a directory offset in the 64-bit extension", end + 16, 0xFFFFFFFF},
      {"a directory larger than the file", end + 12, 0x10000},
      {"a second disk", end + 4, 1},
  };
  std::string content;
  // The unpatched zip reads, so each refusal in the loop comes from its one patched field.
  ASSERT_TRUE(readZipEntry(MemorySource(good), "a.txt", content, 5));
  for (const auto& patch : patches) {
    std::string zip = good;
    patch32(zip, patch.at, patch.value);
    EXPECT_FALSE(readZipEntry(MemorySource(zip), "a.txt", content, 100)) << patch.what;
  }
  // Names must match exactly, in case and in length.
  EXPECT_FALSE(readZipEntry(MemorySource(good), "A.TXT", content, 100));
  EXPECT_FALSE(readZipEntry(MemorySource(good), "a.tx", content, 100));
  // Every prefix of the archive, down to the empty one, is refused.
  for (std::size_t length = 0; length < good.size(); ++length) {
    EXPECT_FALSE(readZipEntry(MemorySource(good.substr(0, length)), "a.txt", content, 100))
        << "cut to " << length;
  }

  // The deflated path checks the CRC as well, and refuses compressed data
  // that no encoder would make of the recorded size.
  std::string jar = fromHex(fixtures::kJarToolHex);
  // The second central header belongs to the manifest, as the name at +46 confirms; its CRC at +16
  // and uncompressed size at +24 are then patched.
  const std::size_t manifestHeader = jar.find("PK\x01\x02", jar.find("PK\x01\x02") + 4);
  ASSERT_EQ(jar.compare(manifestHeader + 46, 20, "META-INF/MANIFEST.MF"), 0);
  std::string damaged = jar;
  patch32(damaged, manifestHeader + 16, 0x12345678);
  EXPECT_FALSE(readZipEntry(MemorySource(damaged), "META-INF/MANIFEST.MF", content, 1000));
  damaged = jar;
  patch32(damaged, manifestHeader + 20, 100000);
  EXPECT_FALSE(readZipEntry(MemorySource(damaged), "META-INF/MANIFEST.MF", content, 1000));
  EXPECT_FALSE(readZipEntry(MemorySource("not a zip at all, but long enough"), "a", content, 100));
}

TEST(ReadJarEntry, ReadsTheFileThroughThePlatform) {
  fake::reset();
  fake::state().fileContents["C:\\App\\app.jar"] = fromHex(fixtures::kInfoZipHex);
  std::string manifest;
  std::string image;
  ASSERT_TRUE(readJarEntry("C:\\App\\app.jar", "META-INF/MANIFEST.MF", manifest, 1 << 20));
  EXPECT_TRUE(manifestMainAttribute(manifest, "SplashScreen-Image", image));
  EXPECT_EQ(image, "splash.txt");  // not the other.txt of the section below
  EXPECT_FALSE(readJarEntry("C:\\App\\missing.jar", "META-INF/MANIFEST.MF", manifest, 1 << 20));
  std::string read;
  ASSERT_TRUE(readJarManifest("C:\\App\\app.jar", read));
  EXPECT_EQ(read, manifest);
  EXPECT_FALSE(readJarManifest("C:\\App\\missing.jar", read));
}

// A fixed-code DEFLATE stream (RFC 1951, 3.2.6): `text` as literals, then
// `copies` times the longest match of its last byte, then, when `broken`, a
// distance code that no stream may hold.
std::string fixedCodeStream(const std::string& text, std::size_t copies, bool broken) {
  std::string stream;
  // Bits collect in `pending` and leave as a byte once eight are in, with the earliest bit in the
  // lowest position, as DEFLATE packs them.
  std::uint32_t pending = 0;
  int pendingBits = 0;
  // Huffman codes go into the stream from their most significant bit.
  const auto code = [&](std::uint32_t value, int length) {
    for (int bit = length - 1; bit >= 0; --bit) {
      pending |= (value >> bit & 1) << pendingBits;
      if (++pendingBits == 8) {
        stream.push_back(static_cast<char>(pending));
        pending = 0;
        pendingBits = 0;
      }
    }
  };
  code(1, 1);  // the final block,
  code(2, 2);  // of type 1, whose two bits go in least significant first
  for (const char c : text) {
    // Literals 0 to 143 have 8-bit fixed codes starting at 0x30.
    code(0x30 + static_cast<unsigned char>(c), 8);  // every byte of the text is below 144
  }
  // Each copy repeats the previous byte 258 times, so the output grows by 258 bytes per copy.
  for (std::size_t copy = 0; copy < copies; ++copy) {
    // 0xC5 is the 8-bit fixed code of length symbol 285.
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  if (broken) {
    code(0xC5, 8);
    // Distance code 30 exists in the fixed code but may not occur in a stream, so decoding breaks
    // here.
    code(30, 5);
  }
  code(0, 7);  // end of block
  // A partial last byte is flushed with zero bits above the written ones.
  if (pendingBits > 0) {
    stream.push_back(static_cast<char>(pending));
  }
  return stream;
}

// A jar whose manifest, deflated, records `size` bytes.
std::string jarWithDeflatedManifest(const std::string& stream, std::uint32_t size,
                                    std::uint32_t crc) {
  // The stream goes in as the entry's data, so the compressed size fields already hold its length;
  // only the method, CRC and uncompressed size are rewritten.
  std::string jar = zipOf({{"META-INF/MANIFEST.MF", stream, ""}});
  const std::size_t central = jar.find("PK\x01\x02");
  jar[8] = 8;  // deflated, in the local header
  jar[central + 10] = 8;
  // Local header: CRC at 14 and uncompressed size at 22; the central header holds the same fields
  // at +16 and +24.
  patch32(jar, 14, crc);
  patch32(jar, 22, size);
  patch32(jar, central + 16, crc);
  patch32(jar, central + 24, size);
  return jar;
}

// A manifest that swells to 60 MB is decoded only to kManifestReadLimit,
// which holds its main section: the stream is not even looked at beyond
// (here it breaks there). Without an empty line within the limit there is
// no main section to give.
TEST(ReadManifest, DecodesALargeManifestOnlyUpToItsMainSection) {
  const std::string main = "Manifest-Version: 1.0\r\nSplashScreen-Image: a.png\r\n\r\n";
  // Copies about 100 beyond the limit, so the output reaches roughly the limit plus 25800 bytes
  // before the broken code.
  const std::size_t copies = kManifestReadLimit / 258 + 100;
  // A recorded size of 60 MiB, far beyond the limit.
  const std::uint32_t bomb = 60u << 20;
  const std::string swollen =
      jarWithDeflatedManifest(fixedCodeStream(main + "Name: A", copies, true), bomb, 0);
  std::string manifest;
  std::string image;
  // Read whole, as any other entry, it is decoded up to the break.
  EXPECT_FALSE(readZipEntry(MemorySource(swollen), "META-INF/MANIFEST.MF", manifest, bomb));
  // readManifest stops decoding at the limit, before the broken code, and keeps only what precedes
  // the first empty line.
  ASSERT_TRUE(readManifest(MemorySource(swollen), manifest));
  EXPECT_EQ(manifest, main);
  EXPECT_TRUE(manifestMainAttribute(manifest, "SplashScreen-Image", image));
  EXPECT_EQ(image, "a.png");

  // No empty line ever comes, so the limit holds no complete main section.
  const std::string endless = "Manifest-Version: 1.0\r\nX-Filler: A";
  EXPECT_FALSE(readManifest(
      MemorySource(jarWithDeflatedManifest(fixedCodeStream(endless, copies, false), bomb, 0)),
      manifest));

  // Stored, larger than the limit: the same main section.
  const std::string stored = main + std::string(kManifestReadLimit, 'A');
  // A stored entry larger than the limit is cut the same way.
  ASSERT_TRUE(readManifest(MemorySource(zipOf({{"META-INF/MANIFEST.MF", stored, ""}})), manifest));
  EXPECT_EQ(manifest, main);

  // Within the limit a manifest is read whole and checked as any entry.
  const std::string small = main + "Name: a\r\nX: y\r\n";
  // With no copies the stream is short and its size exact, so the CRC decides: the real one is
  // accepted and 1 is refused.
  const std::string stream = fixedCodeStream(small, 0, false);
  ASSERT_TRUE(readManifest(MemorySource(jarWithDeflatedManifest(
                               stream, static_cast<std::uint32_t>(small.size()), crc32(small))),
                           manifest));
  EXPECT_EQ(manifest, small);
  EXPECT_FALSE(readManifest(
      MemorySource(jarWithDeflatedManifest(stream, static_cast<std::uint32_t>(small.size()), 1)),
      manifest));
}

TEST(ManifestMainAttribute, ReadsTheMainSectionOnly) {
  const struct {
    const char* what;
    const char* manifest;
    const char* value;  // null: not found
  } cases[] = {
      {"CR LF", "Manifest-Version: 1.0\r\nSplashScreen-Image: a.png\r\n\r\n", "a.png"},
      {"LF", "Manifest-Version: 1.0\nSplashScreen-Image: a.png\n", "a.png"},
      {"CR", "Manifest-Version: 1.0\rSplashScreen-Image: a.png\r", "a.png"},
      {"no line end at the end", "SplashScreen-Image: a.png", "a.png"},
      {"another case", "SPLASHSCREEN-image: a.png\n", "a.png"},
      {"continued twice", "SplashScreen-Image: im\r\n ages/a\r\n .png\r\nX: y\r\n", "images/a.png"},
      {"continued after CR", "SplashScreen-Image: im\r ages/a.png\r", "images/a.png"},
      {"the later of two", "SplashScreen-Image: a.png\nSplashScreen-Image: b.png\n", "b.png"},
      {"blanks kept", "SplashScreen-Image:  a b.png \n", " a b.png "},
      {"empty value", "SplashScreen-Image: \n", ""},
      {"only in a later section", "Manifest-Version: 1.0\n\nName: a\nSplashScreen-Image: a.png\n",
       nullptr},
      {"after an empty first line", "\nSplashScreen-Image: a.png\n", nullptr},
      {"no blank after the colon", "SplashScreen-Image:a.png\n", nullptr},
      {"a longer name", "SplashScreen-Images: a.png\n", nullptr},
      {"a continuation of nothing", " SplashScreen-Image: a.png\n", nullptr},
      {"a continuation is no name", "X: y\n SplashScreen-Image: a.png\n", nullptr},
      {"empty", "", nullptr},
  };
  for (const auto& item : cases) {
    // The value must stay untouched whenever the attribute is not found.
    std::string value = "unchanged";
    const bool found = manifestMainAttribute(item.manifest, "SplashScreen-Image", value);
    EXPECT_EQ(found, item.value != nullptr) << item.what;
    EXPECT_EQ(value, item.value != nullptr ? item.value : "unchanged") << item.what;
  }
  std::string value;
  // The jar tool's manifest wraps the value over a continuation line, and it must come back
  // joined.
  ASSERT_TRUE(manifestMainAttribute(kToolManifest, "SplashScreen-Image", value));
  EXPECT_EQ(value, kToolPicture);
}

}  // namespace
}  // namespace launcher
