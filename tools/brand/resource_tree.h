// The resource section of a PE file as a tree of three levels: types, the
// names under each type, and the languages under each name, whose leaves
// hold the resources' bytes. It is read from a section and built into a
// new one; leaves nobody changed come out with the bytes they went in with.
//
//   ResourceTree tree;
//   if (!readResourceTree(section, rva, tree, error)) ...
//   ResourceName* version = findName(tree, kVersionType, 1);
//   Bytes rebuilt;
//   if (!buildResourceTree(tree, rva, rebuilt, error)) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"

namespace brand {

// The resource types branding edits.
constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kIconGroupType = 14;
constexpr std::uint16_t kVersionType = 16;
constexpr std::uint16_t kManifestType = 24;

// A type, name or language: a number, or a name in UTF-16.
struct ResourceId {
  bool named = false;
  std::uint16_t number = 0;
  std::u16string name;

  friend bool operator==(const ResourceId&, const ResourceId&) = default;
};

// The order of a directory's entries: names first, ascending by their
// UTF-16 code units, then numbers, ascending.
bool resourceIdLess(const ResourceId& a, const ResourceId& b);

// The fields of a directory table that say nothing about its entries,
// kept as they were read so that rebuilding changes none of them.
struct DirectoryStamp {
  std::uint32_t characteristics = 0;
  std::uint32_t timeDateStamp = 0;
  std::uint16_t majorVersion = 0;
  std::uint16_t minorVersion = 0;

  friend bool operator==(const DirectoryStamp&, const DirectoryStamp&) = default;
};

struct ResourceLeaf {
  ResourceId language;
  std::uint32_t codePage = 0;
  Bytes data;

  friend bool operator==(const ResourceLeaf&, const ResourceLeaf&) = default;
};

struct ResourceName {
  ResourceId id;
  DirectoryStamp stamp;
  std::vector<ResourceLeaf> languages;

  friend bool operator==(const ResourceName&, const ResourceName&) = default;
};

struct ResourceType {
  ResourceId id;
  DirectoryStamp stamp;
  std::vector<ResourceName> names;

  friend bool operator==(const ResourceType&, const ResourceType&) = default;
};

struct ResourceTree {
  DirectoryStamp stamp;
  std::vector<ResourceType> types;

  friend bool operator==(const ResourceTree&, const ResourceTree&) = default;
};

// Reads the tree at the start of `section`, the bytes of a resource section
// mapped at `sectionRva`. Every offset is checked against the section, and
// every leaf's data must lie in it. A tree that shares a directory between
// two entries, repeats an entry or holds more data than its section is
// refused: the linker writes none, and they would let a small file expand
// into a huge rebuilt one.
bool readResourceTree(ByteView section, std::uint32_t sectionRva, ResourceTree& tree,
                      std::string& error);

// Builds the section bytes for `tree` mapped at `sectionRva`, in the
// layout the linker uses: every directory table first (each type's table
// followed by its names' tables), entries in resourceIdLess order, then the
// data entries, the names, and the data, each leaf's aligned to 8 bytes.
// False when the section would be too large for the tree's 31-bit offsets.
bool buildResourceTree(const ResourceTree& tree, std::uint32_t sectionRva, Bytes& section,
                       std::string& error);

// The entry of that type, or of that name under that type; nullptr when
// there is none.
ResourceType* findType(ResourceTree& tree, std::uint16_t type);
ResourceName* findName(ResourceTree& tree, std::uint16_t type, std::uint16_t name);

// Removes the names without languages and the types without names that
// editing left behind.
void dropEmptyEntries(ResourceTree& tree);

}  // namespace brand
