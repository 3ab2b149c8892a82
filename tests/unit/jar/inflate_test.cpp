/*
 * Tests the DEFLATE decoder and CRC-32 used for jar entries. Each valid stream must decode to its
 * text under an exact output limit, ignore bytes after its final block and fail one byte below
 * that limit. Every truncated prefix and each listed malformed stream must be refused, and the
 * checksum must match the standard check value.
 */
#include "jar/inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/jar/jar_fixtures.h"

namespace launcher {
namespace {

using fixtures::fromHex;

struct Stream {
  const char* what;
  std::string compressed;
  std::string text;
};

std::vector<Stream> validStreams() {
  std::string ab;
  // 1500 repetitions give 3000 bytes of "ab", which follow the generated text in the multi-block
  // stream.
  for (int times = 0; times < 1500; ++times) {
    ab += "ab";
  }
  return {
      {"stored", fromHex("010500faff68656c6c6f"), "hello"},
      {"empty stored", fromHex("010000ffff"), ""},
      {"fixed, with a copy that overlaps itself", fromHex("cb48cdc9c957c8409000"),
       "hello hello hello"},
      {"fixed, hand-made", fromHex("4b4c024200"), "ababa"},
      {"dynamic and stored blocks", fromHex(fixtures::kMultiBlockDeflateHex),
       fixtures::lcgText(300) + ab},
  };
}

TEST(Inflate, DecodesEachKindOfBlockUpToItsLimit) {
  for (const Stream& stream : validStreams()) {
    SCOPED_TRACE(stream.what);
    // Preset contents show that decoding replaces the output instead of appending to it.
    std::string output = "left over";
    ASSERT_TRUE(inflate(stream.compressed, stream.text.size(), output));
    EXPECT_EQ(output, stream.text);
    // Bytes after the final block are not the stream's.
    ASSERT_TRUE(inflate(stream.compressed + "junk", stream.text.size(), output));
    EXPECT_EQ(output, stream.text);
    if (!stream.text.empty()) {
      // A limit one byte short of the text makes decoding fail.
      EXPECT_FALSE(inflate(stream.compressed, stream.text.size() - 1, output));
    }
  }
}

TEST(Inflate, RefusesEveryTruncatedStream) {
  for (const Stream& stream : validStreams()) {
    SCOPED_TRACE(stream.what);
    for (std::size_t length = 0; length < stream.compressed.size(); ++length) {
      std::string output;
      // A limit of 1 MiB is far above any of these texts, so only the missing bytes can cause the
      // refusal.
      EXPECT_FALSE(inflate(stream.compressed.substr(0, length), 1 << 20, output)) << length;
    }
  }
}

TEST(Inflate, RefusesMalformedStreams) {
  const struct {
    const char* what;
    const char* hex;
  } cases[] = {
      {"the reserved block type", "07"},
      {"a stored length without its complement", "010500fafe68656c6c6f"},
      {"a stored block longer than the input", "010500faff68656c6c"},
      {"no final block", "000000ffff"},
      {"a distance before the start of the output", "4b044200"},
      {"length symbol 286 of the fixed code", "4b1c0300"},
      {"distance symbol 30 of the fixed code", "4b4c023e00"},
      // A dynamic block with 287 literal/length codes; 286 is the most.
      {"too many literal codes", "f5ffffffffffffff"},
  };
  for (const auto& item : cases) {
    std::string output;
    EXPECT_FALSE(inflate(fromHex(item.hex), 1 << 20, output)) << item.what;
  }
}

TEST(Crc32, GivesTheZipChecksum) {
  EXPECT_EQ(crc32(""), 0u);
  // The standard CRC-32 check value of the nine ASCII digits.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

}  // namespace
}  // namespace launcher
