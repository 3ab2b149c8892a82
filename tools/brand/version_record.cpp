/*
 * Parses a version record into a VersionBlock tree, lets branding edit it, and serializes it back
 * in the same layout. readBlock walks each block's header, NUL-terminated key, value and
 * 32-bit-aligned children recursively, bounding each child by its parent's end and capping the
 * depth. writeBlock emits that layout and patches each block's length once its children are
 * written. editVersionRecord patches the fixed part's numbers in place and sets strings in every
 * table under StringFileInfo, creating the container and one table when they are absent.
 */
#include "version_record.h"

#include <algorithm>
#include <utility>

namespace brand {
namespace {

constexpr std::size_t kBlockHeaderSize = 6;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedSize = 52;
// The record the resource compiler writes is four levels deep (root,
// StringFileInfo, table, string); a little more is allowed, and no more,
// so that a damaged record cannot nest deep enough to exhaust the stack.
constexpr int kMaxDepth = 8;

bool damaged(std::string& error, const std::string& what) {
  error = "damaged version record: " + what;
  return false;
}

// Reads the block at `offset`, which must end by `limit`, its parent's end, and reports its end
// through `end` so the caller can find the next sibling.
bool readBlock(ByteView data, std::size_t offset, std::size_t limit, int depth, VersionBlock& block,
               std::size_t& end, std::string& error) {
  if (depth > kMaxDepth) {
    return damaged(error, "its blocks nest deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  std::uint16_t length = 0;
  if (!inRange(limit, offset, kBlockHeaderSize) || !read16(data, offset, length) ||
      !read16(data, offset + 2, block.valueLength) || !read16(data, offset + 4, block.type)) {
    return damaged(error, "a block is cut off");
  }
  // A length under the six header bytes would put the block's end before its key starts.
  if (length < kBlockHeaderSize || !inRange(limit, offset, length)) {
    return damaged(error, "a block's length of " + std::to_string(length) +
                              " bytes does not fit the block around it");
  }
  end = offset + length;
  std::size_t at = offset + kBlockHeaderSize;
  for (;;) {
    std::uint16_t unit = 0;
    if (at + 2 > end || !read16(data, at, unit)) {
      return damaged(error, "a key runs past the end of its block");
    }
    at += 2;
    if (unit == 0) {
      break;
    }
    block.key.push_back(static_cast<char16_t>(unit));
  }
  // The value starts at the next 32-bit boundary after the key's NUL, clamped to the end so a
  // block without value or padding does not start past itself: a three-unit key ends at 6 + 8 =
  // 14, so the value starts at 16.
  const std::size_t valueStart = std::min(alignUp(at, 4), end);
  // Text lengths count UTF-16 units, binary ones bytes: a text valueLength of 5 is 10 bytes.
  std::size_t valueSize = block.type == 1 ? std::size_t{block.valueLength} * 2 : block.valueLength;
  if (block.type == 1) {
    // A text value is cut to the even number of bytes the block holds instead of failing: 10 bytes
    // claimed with 7 left keeps 6.
    valueSize = std::min(valueSize, (end - valueStart) & ~std::size_t{1});
  } else if (valueSize > end - valueStart) {
    return damaged(error, "the value of a block runs past its end");
  }
  const ByteView value = slice(data, valueStart, valueSize);
  block.value.assign(value.begin(), value.end());
  // Children follow on 32-bit boundaries; fewer bytes than a block header
  // before the end are padding.
  std::size_t child = alignUp(valueStart + valueSize, 4);
  while (child < end && end - child >= kBlockHeaderSize) {
    std::size_t childEnd = 0;
    // Each child is bounded by this block's end, so no child's length can reach past its parent.
    if (!readBlock(data, child, end, depth + 1, block.children.emplace_back(), childEnd, error)) {
      return false;
    }
    child = alignUp(childEnd, 4);
  }
  return true;
}

// Writes a placeholder length first and overwrites it at `start` once the key, value and every
// child with its padding are written.
bool writeBlock(const VersionBlock& block, Bytes& out, std::string& error) {
  const std::size_t start = out.size();
  append16(out, 0);
  // A text value read short of what its length claimed is written with the
  // length it has: otherwise the children written after it would be read
  // as more of its text next time.
  const std::size_t characters = block.value.size() / 2;
  append16(out, block.type == 1 && characters < block.valueLength
                    ? static_cast<std::uint16_t>(characters)
                    : block.valueLength);
  append16(out, block.type);
  for (const char16_t unit : block.key) {
    append16(out, static_cast<std::uint16_t>(unit));
  }
  append16(out, 0);
  // Padding after the key is added only when something follows, so a block with only a key ends
  // right after its NUL.
  if (!block.value.empty() || !block.children.empty()) {
    padTo(out, 4);
  }
  appendBytes(out, block.value);
  for (const VersionBlock& child : block.children) {
    padTo(out, 4);
    if (!writeBlock(child, out, error)) {
      return false;
    }
  }
  const std::size_t length = out.size() - start;
  // The check runs per block, so an oversized child fails before its parent is measured.
  if (length > 0xFFFF) {
    error = "the version record would be larger than the 64 KB a block can hold";
    return false;
  }
  write16(out, start, static_cast<std::uint16_t>(length));
  return true;
}

VersionBlock* findChild(VersionBlock& block, std::u16string_view key) {
  // Reuses the const lookup; casting the result back is valid because `block` itself is not const.
  return const_cast<VersionBlock*>(findChild(std::as_const(block), key));
}

VersionBlock textBlock(std::u16string key, std::u16string_view text) {
  VersionBlock block;
  block.key = std::move(key);
  block.type = 1;
  // The stored length counts the terminating NUL, so "Acme" gives 5.
  block.valueLength = static_cast<std::uint16_t>(std::min<std::size_t>(text.size() + 1, 0xFFFF));
  for (const char16_t unit : text) {
    append16(block.value, static_cast<std::uint16_t>(unit));
  }
  append16(block.value, 0);
  return block;
}

// The key of a new string table: the first language and code page the
// record's VarFileInfo names, as eight hexadecimal digits.
std::u16string newTableKey(VersionBlock& root) {
  // These defaults stay when the record has no Translation value of at least four bytes.
  std::uint16_t language = 0x0409;
  std::uint16_t codePage = 1200;
  if (VersionBlock* info = findChild(root, u"VarFileInfo")) {
    if (const VersionBlock* translation = findChild(*info, u"Translation")) {
      std::uint16_t foundLanguage = 0;
      std::uint16_t foundCodePage = 0;
      if (read16(translation->value, 0, foundLanguage) &&
          read16(translation->value, 2, foundCodePage)) {
        language = foundLanguage;
        codePage = foundCodePage;
      }
    }
  }
  // Language goes in the high half and code page in the low: 0x0409 and 1200 (0x04B0) give
  // "040904b0".
  const std::uint32_t both = std::uint32_t{language} << 16 | codePage;
  std::u16string key;
  for (int shift = 28; shift >= 0; shift -= 4) {
    key.push_back(static_cast<char16_t>("0123456789abcdef"[both >> shift & 0xF]));
  }
  return key;
}

void setNumbers(VersionBlock& root, std::size_t offset, const VersionNumbers& numbers) {
  write32(root.value, offset, std::uint32_t{numbers[0]} << 16 | numbers[1]);
  write32(root.value, offset + 4, std::uint32_t{numbers[2]} << 16 | numbers[3]);
}

}  // namespace

bool readVersionRecord(ByteView data, VersionBlock& root, std::string& error) {
  // Reading appends to the key and children, so the root is reset first.
  root = VersionBlock{};
  std::size_t end = 0;
  // The root is bounded by the data's size; bytes after the root's own length are ignored.
  return readBlock(data, 0, data.size(), 0, root, end, error);
}

bool writeVersionRecord(const VersionBlock& root, Bytes& out, std::string& error) {
  out.clear();
  return writeBlock(root, out, error);
}

bool editVersionRecord(VersionBlock& root, const VersionEdit& edit, std::string& error) {
  if (edit.fileVersion || edit.productVersion) {
    std::uint32_t signature = 0;
    // The signature is checked before any number is written, so a record that fails here is left
    // unchanged.
    if (root.value.size() < kFixedSize || !read32(root.value, 0, signature) ||
        signature != kFixedSignature) {
      error = "the version record has no fixed part to hold version numbers";
      return false;
    }
    if (edit.fileVersion) {
      setNumbers(root, 8, *edit.fileVersion);
    }
    if (edit.productVersion) {
      setNumbers(root, 16, *edit.productVersion);
    }
  }
  if (edit.strings.empty()) {
    return true;
  }
  VersionBlock* strings = findChild(root, u"StringFileInfo");
  if (strings == nullptr) {
    // The string information comes before the language list, as the
    // resource compiler writes it.
    VersionBlock block;
    block.key = u"StringFileInfo";
    // The pointer is taken from insert's returned iterator, since inserting may move the vector's
    // elements.
    strings = &*root.children.insert(root.children.begin(), block);
  }
  // A StringFileInfo without tables gets one, so the strings have somewhere to go.
  if (strings->children.empty()) {
    VersionBlock table;
    table.key = newTableKey(root);
    strings->children.push_back(table);
  }
  // Every table gets every string, so each language carries the same values.
  for (VersionBlock& table : strings->children) {
    for (const auto& [key, text] : edit.strings) {
      if (VersionBlock* existing = findChild(table, key)) {
        VersionBlock replaced = textBlock(key, text);
        // The replaced block keeps its children, since only its text is edited.
        replaced.children = std::move(existing->children);
        *existing = std::move(replaced);
      } else {
        table.children.push_back(textBlock(key, text));
      }
    }
  }
  return true;
}

const VersionBlock* findChild(const VersionBlock& block, std::u16string_view key) {
  for (const VersionBlock& child : block.children) {
    if (child.key == key) {
      return &child;
    }
  }
  return nullptr;
}

std::u16string textValue(const VersionBlock& block) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < block.value.size(); i += 2) {
    const auto unit = static_cast<char16_t>(block.value[i] | block.value[i + 1] << 8);
    if (unit == 0) {
      break;
    }
    text.push_back(unit);
  }
  return text;
}

}  // namespace brand
