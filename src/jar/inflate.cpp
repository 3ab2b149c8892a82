#include "jar/inflate.h"

#include <array>
#include <string>
#include <string_view>

namespace launcher {

namespace {

constexpr int kLongestCode = 15;
// The literal/length alphabet has 288 symbols (286 and 287 never occur in a
// valid stream, but the fixed code assigns them), which no other alphabet
// exceeds.
constexpr int kLargestAlphabet = 288;

// The bits of the stream, least significant first, as RFC 1951 packs them.
// Every read checks for the end of the input: a truncated stream is a
// failed read, never a read past the buffer.
class BitReader {
public:
  explicit BitReader(std::string_view input) : input_(input) {}

  // Takes the next `count` bits (at most 16), the first one lowest.
  bool bits(int count, unsigned& value) {
    while (available_ < count) {
      if (position_ == input_.size()) {
        return false;
      }
      buffer_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(input_[position_++]))
                 << available_;
      available_ += 8;
    }
    value = buffer_ & ((std::uint32_t{1} << count) - 1);
    buffer_ >>= count;
    available_ -= count;
    return true;
  }

  // Drops what is left of the current byte. Since no more bytes are taken
  // than a read needs, the buffer never holds a whole byte beyond it.
  void alignToByte() {
    buffer_ = 0;
    available_ = 0;
  }

  // Takes `count` whole bytes; only after alignToByte.
  bool bytes(std::size_t count, std::string_view& value) {
    if (count > input_.size() - position_) {
      return false;
    }
    value = input_.substr(position_, count);
    position_ += count;
    return true;
  }

private:
  std::string_view input_;
  std::size_t position_ = 0;
  std::uint32_t buffer_ = 0;
  int available_ = 0;
};

// A canonical Huffman code as RFC 1951 defines it: how many codes each
// length has, and the symbols ordered by code. Since the codes of one
// length are consecutive numbers, these two tables are all a decoder needs.
struct HuffmanCode {
  std::array<std::uint16_t, kLongestCode + 1> counts{};
  std::array<std::uint16_t, kLargestAlphabet> symbols{};
};

// Builds the code of the given code lengths (0: symbol unused). A set of
// lengths that asks for more codes than there are is refused. One that
// leaves codes unused is refused too, except for a single code of length
// 1, which an encoder writes for a block that uses one distance (or only
// the end of the block); a code without any symbol is accepted, and fails
// only when a symbol of it is read.
bool buildCode(HuffmanCode& code, const std::uint8_t* lengths, int symbolCount) {
  code.counts.fill(0);
  for (int symbol = 0; symbol < symbolCount; ++symbol) {
    ++code.counts[lengths[symbol]];
  }
  if (code.counts[0] == symbolCount) {
    return true;
  }
  int left = 1;
  for (int length = 1; length <= kLongestCode; ++length) {
    left = left * 2 - code.counts[length];
    if (left < 0) {
      return false;
    }
  }
  const int used = symbolCount - code.counts[0];
  if (left > 0 && !(used == 1 && code.counts[1] == 1)) {
    return false;
  }
  std::array<std::uint16_t, kLongestCode + 2> offsets{};
  for (int length = 1; length <= kLongestCode; ++length) {
    offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + code.counts[length]);
  }
  for (int symbol = 0; symbol < symbolCount; ++symbol) {
    if (lengths[symbol] != 0) {
      code.symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }
  }
  return true;
}

// Reads one symbol, a bit at a time: at each length, the codes of that
// length are the numbers from `first` on, so the bits read so far name a
// symbol as soon as they fall below first + count. -1 when the input ends
// or the bits match no code.
int decodeSymbol(BitReader& input, const HuffmanCode& code) {
  int bitsSoFar = 0;
  int first = 0;
  int index = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    unsigned bit = 0;
    if (!input.bits(1, bit)) {
      return -1;
    }
    bitsSoFar |= static_cast<int>(bit);
    const int count = code.counts[length];
    if (bitsSoFar - first < count) {
      return code.symbols[index + bitsSoFar - first];
    }
    index += count;
    first = (first + count) << 1;
    bitsSoFar <<= 1;
  }
  return -1;
}

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Where the decoded bytes go, at most `limit` of them. Each put fails once
// the limit would be passed; for a prefix it first fills the output up to
// the limit and marks it full, which ends the decoding as a success.
class Output {
public:
  Output(std::string& bytes, std::size_t limit, bool prefix)
      : bytes_(bytes), limit_(limit), prefix_(prefix) {}

  std::size_t size() const { return bytes_.size(); }
  bool full() const { return full_; }

  bool put(char byte) {
    if (bytes_.size() >= limit_) {
      return overflow();
    }
    bytes_.push_back(byte);
    return true;
  }

  bool append(std::string_view bytes) {
    if (bytes.size() > limit_ - bytes_.size()) {
      bytes_.append(bytes.substr(0, limit_ - bytes_.size()));
      return overflow();
    }
    bytes_.append(bytes);
    return true;
  }

  // Repeats `length` bytes from `distance` back, which must lie within the
  // output. The copy may overlap what it writes (a distance shorter than
  // the length repeats the last bytes), so it goes a byte at a time.
  bool copy(std::size_t distance, std::size_t length) {
    const bool fits = length <= limit_ - bytes_.size();
    const std::size_t count = fits ? length : limit_ - bytes_.size();
    std::size_t from = bytes_.size() - distance;
    std::size_t to = bytes_.size();
    bytes_.resize(bytes_.size() + count);
    for (std::size_t copied = 0; copied < count; ++copied) {
      bytes_[to++] = bytes_[from++];
    }
    return fits || overflow();
  }

private:
  bool overflow() {
    full_ = prefix_;
    return false;
  }

  std::string& bytes_;
  std::size_t limit_;
  bool prefix_;
  bool full_ = false;
};

// Decodes the symbols of one compressed block up to its end-of-block
// symbol. A match may reach back only into what this stream produced,
// since a zip entry has no preset dictionary.
bool decodeBlock(BitReader& input, const HuffmanCode& literals, const HuffmanCode& distances,
                 Output& output) {
  for (;;) {
    const int symbol = decodeSymbol(input, literals);
    if (symbol < 0) {
      return false;
    }
    if (symbol < 256) {
      if (!output.put(static_cast<char>(symbol))) {
        return false;
      }
      continue;
    }
    if (symbol == 256) {
      return true;
    }
    const auto lengthIndex = static_cast<std::size_t>(symbol - 257);
    if (lengthIndex >= kLengthBase.size()) {
      return false;
    }
    unsigned extra = 0;
    if (!input.bits(kLengthExtra[lengthIndex], extra)) {
      return false;
    }
    const std::size_t length = kLengthBase[lengthIndex] + extra;
    const int distanceSymbol = decodeSymbol(input, distances);
    if (distanceSymbol < 0 || static_cast<std::size_t>(distanceSymbol) >= kDistanceBase.size()) {
      return false;
    }
    const auto distanceIndex = static_cast<std::size_t>(distanceSymbol);
    if (!input.bits(kDistanceExtra[distanceIndex], extra)) {
      return false;
    }
    const std::size_t distance = kDistanceBase[distanceIndex] + extra;
    if (distance > output.size() || !output.copy(distance, length)) {
      return false;
    }
  }
}

bool storedBlock(BitReader& input, Output& output) {
  input.alignToByte();
  unsigned length = 0;
  unsigned complement = 0;
  std::string_view bytes;
  if (!input.bits(16, length) || !input.bits(16, complement) || (length ^ complement) != 0xFFFF ||
      !input.bytes(length, bytes)) {
    return false;
  }
  return output.append(bytes);
}

bool fixedBlock(BitReader& input, Output& output) {
  std::array<std::uint8_t, kLargestAlphabet> lengths{};
  for (int symbol = 0; symbol < kLargestAlphabet; ++symbol) {
    lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
  }
  HuffmanCode literals;
  HuffmanCode distances;
  buildCode(literals, lengths.data(), kLargestAlphabet);
  // All 32 five-bit distance codes, so that the code is complete; the two
  // that name no distance are refused where they are read.
  lengths.fill(5);
  buildCode(distances, lengths.data(), 32);
  return decodeBlock(input, literals, distances, output);
}

bool dynamicBlock(BitReader& input, Output& output) {
  unsigned literalCount = 0;
  unsigned distanceCount = 0;
  unsigned lengthCodeCount = 0;
  if (!input.bits(5, literalCount) || !input.bits(5, distanceCount) ||
      !input.bits(4, lengthCodeCount)) {
    return false;
  }
  literalCount += 257;
  distanceCount += 1;
  lengthCodeCount += 4;
  if (literalCount > 286 || distanceCount > 30) {
    return false;
  }
  // The code lengths of the code that codes the code lengths come in this
  // order, the rarely used ones last so that they can be left out.
  constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::array<std::uint8_t, 286 + 30> lengths{};
  for (unsigned index = 0; index < lengthCodeCount; ++index) {
    unsigned length = 0;
    if (!input.bits(3, length)) {
      return false;
    }
    lengths[kOrder[index]] = static_cast<std::uint8_t>(length);
  }
  HuffmanCode lengthCode;
  if (!buildCode(lengthCode, lengths.data(), 19)) {
    return false;
  }
  const unsigned total = literalCount + distanceCount;
  unsigned index = 0;
  while (index < total) {
    const int symbol = decodeSymbol(input, lengthCode);
    if (symbol < 0) {
      return false;
    }
    if (symbol < 16) {
      lengths[index++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    // 16 repeats the previous length 3 to 6 times, 17 and 18 write 3 to 10
    // and 11 to 138 zeros; a run may cross from the literal lengths into the
    // distance lengths, but not beyond them.
    std::uint8_t repeated = 0;
    unsigned times = 0;
    bool read = false;
    if (symbol == 16) {
      if (index == 0) {
        return false;
      }
      repeated = lengths[index - 1];
      read = input.bits(2, times);
      times += 3;
    } else if (symbol == 17) {
      read = input.bits(3, times);
      times += 3;
    } else {
      read = input.bits(7, times);
      times += 11;
    }
    if (!read || times > total - index) {
      return false;
    }
    while (times-- > 0) {
      lengths[index++] = repeated;
    }
  }
  // A block without an end-of-block code could never end.
  if (lengths[256] == 0) {
    return false;
  }
  HuffmanCode literals;
  HuffmanCode distances;
  if (!buildCode(literals, lengths.data(), static_cast<int>(literalCount)) ||
      !buildCode(distances, lengths.data() + literalCount, static_cast<int>(distanceCount))) {
    return false;
  }
  return decodeBlock(input, literals, distances, output);
}

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t value = byte;
    for (int bit = 0; bit < 8; ++bit) {
      value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    }
    table[byte] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

}  // namespace

namespace {

bool decodeStream(std::string_view input, Output& output) {
  BitReader reader(input);
  unsigned last = 0;
  while (last == 0) {
    unsigned type = 0;
    if (!reader.bits(1, last) || !reader.bits(2, type)) {
      return false;
    }
    bool decoded = false;
    switch (type) {
      case 0:
        decoded = storedBlock(reader, output);
        break;
      case 1:
        decoded = fixedBlock(reader, output);
        break;
      case 2:
        decoded = dynamicBlock(reader, output);
        break;
      default:
        decoded = false;
        break;
    }
    if (!decoded) {
      return output.full();
    }
  }
  return true;
}

}  // namespace

bool inflate(std::string_view input, std::size_t limit, std::string& output) {
  output.clear();
  Output sink(output, limit, false);
  return decodeStream(input, sink);
}

bool inflatePrefix(std::string_view input, std::size_t limit, std::string& output) {
  output.clear();
  Output sink(output, limit, true);
  return decodeStream(input, sink);
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t value = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    value = kCrcTable[(value ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (value >> 8);
  }
  return value ^ 0xFFFFFFFFu;
}

}  // namespace launcher
