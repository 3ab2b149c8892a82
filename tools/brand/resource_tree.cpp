/*
 * Reads a resource section's three-level directory (type, name, language) into a ResourceTree,
 * copying each leaf's bytes, and builds a new section from such a tree. TreeReader follows
 * directories depth-first. It rejects a directory reached twice, duplicate ids, and leaf data that
 * adds up to more than the section. buildResourceTree sorts a copy, lets layOut plan every offset,
 * then writes directories, data entries, data and name strings into a zero-filled buffer for a
 * given section RVA. findType and findName look up numbered entries in place, and dropEmptyEntries
 * prunes names without languages and types without names.
 */
#include "resource_tree.h"

#include <algorithm>
#include <map>
#include <set>

namespace brand {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::size_t kDirectorySize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;

// For example, 3 entries need 16 + 3 * 8 = 40 bytes.
std::size_t directorySize(std::size_t entries) { return kDirectorySize + entries * kEntrySize; }

// One entry of a directory table as read: its id and where it points.
struct RawEntry {
  ResourceId id;
  std::uint32_t target = 0;  // a directory when the high bit is set, else a data entry
};

// A reader is good for one read. visited_ and dataTotal_ accumulate across the whole tree, and
// error_ refers to the caller's string.
class TreeReader {
public:
  TreeReader(ByteView section, std::uint32_t sectionRva, std::string& error)
      : section_(section), sectionRva_(sectionRva), error_(error) {}

  // Tree nodes are added as their entries are read, so after a failure the tree holds a partial
  // tree.
  bool read(ResourceTree& tree) {
    std::vector<RawEntry> types;
    if (!readDirectory(0, tree.stamp, types)) {
      return false;
    }
    for (const RawEntry& typeEntry : types) {
      ResourceType& type = tree.types.emplace_back();
      type.id = typeEntry.id;
      std::vector<RawEntry> names;
      if (!readSubdirectory(typeEntry, type.stamp, names)) {
        return false;
      }
      for (const RawEntry& nameEntry : names) {
        ResourceName& name = type.names.emplace_back();
        name.id = nameEntry.id;
        std::vector<RawEntry> languages;
        if (!readSubdirectory(nameEntry, name.stamp, languages)) {
          return false;
        }
        for (const RawEntry& languageEntry : languages) {
          ResourceLeaf& leaf = name.languages.emplace_back();
          leaf.language = languageEntry.id;
          if (!readLeaf(languageEntry, leaf)) {
            return false;
          }
        }
      }
    }
    return true;
  }

private:
  bool damaged(const std::string& what) {
    error_ = "damaged resource tree: " + what;
    return false;
  }

  bool readSubdirectory(const RawEntry& entry, DirectoryStamp& stamp,
                        std::vector<RawEntry>& entries) {
    // A set high bit marks a subdirectory, and the low 31 bits give its offset from the section
    // start.
    if ((entry.target & kHighBit) == 0) {
      return damaged("resource data where a directory belongs");
    }
    return readDirectory(entry.target & ~kHighBit, stamp, entries);
  }

  bool readDirectory(std::uint32_t offset, DirectoryStamp& stamp, std::vector<RawEntry>& entries) {
    // Each directory is read once: a tree whose entries share one could
    // name the same entries over and over.
    if (!visited_.insert(offset).second) {
      return damaged("a directory is reached twice");
    }
    std::uint16_t namedCount = 0;
    std::uint16_t numberedCount = 0;
    if (!read32(section_, offset, stamp.characteristics) ||
        !read32(section_, offset + 4, stamp.timeDateStamp) ||
        !read16(section_, offset + 8, stamp.majorVersion) ||
        !read16(section_, offset + 10, stamp.minorVersion) ||
        !read16(section_, offset + 12, namedCount) ||
        !read16(section_, offset + 14, numberedCount)) {
      return damaged("a directory lies outside the section");
    }
    // The sum is taken in size_t, so two counts of 0xFFFF give 131070 entries without overflow.
    const std::size_t count = std::size_t{namedCount} + numberedCount;
    if (!inRange(section_.size(), offset, directorySize(count))) {
      return damaged("a directory's entries lie outside the section");
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = offset + kDirectorySize + i * kEntrySize;
      std::uint32_t idField = 0;
      RawEntry entry;
      (void)read32(section_, at, idField);
      (void)read32(section_, at + 4, entry.target);
      if (!readId(idField, entry.id)) {
        return false;
      }
      entries.push_back(entry);
    }
    // A sorted copy is used to find duplicates, so entries keep their file order. Named ids
    // compare by name and numbered ids by number.
    std::vector<RawEntry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const RawEntry& a, const RawEntry& b) { return resourceIdLess(a.id, b.id); });
    const auto repeated =
        std::adjacent_find(sorted.begin(), sorted.end(),
                           [](const RawEntry& a, const RawEntry& b) { return a.id == b.id; });
    if (repeated != sorted.end()) {
      return damaged("a directory names the same entry twice");
    }
    return true;
  }

  // With the high bit clear, the field is a number that must fit 16 bits. With it set, the low
  // bits give the offset of a length-prefixed UTF-16 name. A length of 4 spans 2 + 8 bytes, and
  // the code units are copied as they are.
  bool readId(std::uint32_t field, ResourceId& id) {
    if ((field & kHighBit) == 0) {
      if (field > 0xFFFF) {
        return damaged("an entry's number is larger than 16 bits");
      }
      id.number = static_cast<std::uint16_t>(field);
      return true;
    }
    const std::size_t at = field & ~kHighBit;
    std::uint16_t length = 0;
    if (!read16(section_, at, length) ||
        !inRange(section_.size(), at + 2, std::size_t{length} * 2)) {
      return damaged("an entry's name lies outside the section");
    }
    id.named = true;
    for (std::size_t i = 0; i < length; ++i) {
      std::uint16_t unit = 0;
      (void)read16(section_, at + 2 + i * 2, unit);
      id.name.push_back(static_cast<char16_t>(unit));
    }
    return true;
  }

  // A data entry holds the data's RVA, its size and a code page. The RVA becomes a section offset
  // by subtracting sectionRva_: with sectionRva_ 0x5000 and RVA 0x5340, the data starts at offset
  // 0x340.
  bool readLeaf(const RawEntry& entry, ResourceLeaf& leaf) {
    if ((entry.target & kHighBit) != 0) {
      return damaged("a directory where resource data belongs");
    }
    std::uint32_t dataRva = 0;
    std::uint32_t size = 0;
    if (!read32(section_, entry.target, dataRva) || !read32(section_, entry.target + 4, size) ||
        !read32(section_, entry.target + 8, leaf.codePage)) {
      return damaged("a data entry lies outside the section");
    }
    if (dataRva < sectionRva_ || !inRange(section_.size(), dataRva - sectionRva_, size)) {
      return damaged("resource data lies outside the section");
    }
    // Leaves may not name the same bytes over and over either.
    dataTotal_ += size;
    if (dataTotal_ > section_.size()) {
      return damaged("its resources hold more data than the section");
    }
    const ByteView data = slice(section_, dataRva - sectionRva_, size);
    leaf.data.assign(data.begin(), data.end());
    return true;
  }

  ByteView section_;
  std::uint32_t sectionRva_;
  std::string& error_;
  std::set<std::uint32_t> visited_;
  std::uint64_t dataTotal_ = 0;
};

// Stable sorting keeps entries with equal ids in their existing order.
template <typename Entry>
void sortById(std::vector<Entry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return resourceIdLess(a.id, b.id); });
}

void sortTree(ResourceTree& tree) {
  sortById(tree.types);
  for (ResourceType& type : tree.types) {
    sortById(type.names);
    for (ResourceName& name : type.names) {
      std::stable_sort(name.languages.begin(), name.languages.end(),
                       [](const ResourceLeaf& a, const ResourceLeaf& b) {
                         return resourceIdLess(a.language, b.language);
                       });
    }
  }
}

// Where each part of the new section goes, worked out before anything is
// written.
struct TreeLayout {
  // typeDirectories[t] is where type t's name directory goes, and nameDirectories[t][n] is where
  // name n's language directory goes.
  std::vector<std::size_t> typeDirectories;
  std::vector<std::vector<std::size_t>> nameDirectories;
  std::map<const ResourceId*, std::size_t> names;
  std::size_t dataEntries = 0;
  // dataEntries is the start of the data entry array. data holds each leaf's data offset in
  // traversal order.
  std::vector<std::size_t> data;
  std::size_t size = 0;
};

// A directory counts its named and its numbered entries in 16 bits each.
template <typename Entry>
bool countFits(const std::vector<Entry>& entries, bool (*isNamed)(const Entry&)) {
  const auto named = std::count_if(entries.begin(), entries.end(), isNamed);
  return named <= 0xFFFF && entries.size() - static_cast<std::size_t>(named) <= 0xFFFF;
}

bool countsFit(const ResourceTree& tree) {
  bool fits = countFits<ResourceType>(tree.types, [](const ResourceType& t) { return t.id.named; });
  for (const ResourceType& type : tree.types) {
    fits = fits &&
           countFits<ResourceName>(type.names, [](const ResourceName& n) { return n.id.named; });
    for (const ResourceName& name : type.names) {
      fits = fits && countFits<ResourceLeaf>(
                         name.languages, [](const ResourceLeaf& l) { return l.language.named; });
    }
  }
  return fits;
}

// The order is: the root directory, then for each type its name directory followed by its names'
// language directories, then name strings, then data entries aligned to 4, then each leaf's data
// aligned to 8. With one numbered type, name and language, directories end at 72, the data starts
// at 88, and 10 data bytes end the section at 104.
TreeLayout layOut(const ResourceTree& tree) {
  TreeLayout layout;
  std::size_t cursor = directorySize(tree.types.size());
  std::vector<const ResourceId*> namedIds;
  const auto noteName = [&](const ResourceId& id) {
    if (id.named) {
      namedIds.push_back(&id);
    }
  };
  for (const ResourceType& type : tree.types) {
    noteName(type.id);
  }
  std::size_t leafCount = 0;
  for (const ResourceType& type : tree.types) {
    layout.typeDirectories.push_back(cursor);
    cursor += directorySize(type.names.size());
    std::vector<std::size_t>& nameDirectories = layout.nameDirectories.emplace_back();
    for (const ResourceName& name : type.names) {
      noteName(name.id);
    }
    for (const ResourceName& name : type.names) {
      nameDirectories.push_back(cursor);
      cursor += directorySize(name.languages.size());
      for (const ResourceLeaf& leaf : name.languages) {
        noteName(leaf.language);
      }
      leafCount += name.languages.size();
    }
  }
  for (const ResourceId* id : namedIds) {
    layout.names[id] = cursor;
    // Each string takes a 2-byte length plus 2 bytes per unit. Sizes are even, so strings stay
    // 2-byte aligned.
    cursor += 2 + id->name.size() * 2;
  }
  layout.dataEntries = alignUp(cursor, 4);
  cursor = alignUp(layout.dataEntries + leafCount * kDataEntrySize, 8);
  for (const ResourceType& type : tree.types) {
    for (const ResourceName& name : type.names) {
      for (const ResourceLeaf& leaf : name.languages) {
        layout.data.push_back(cursor);
        cursor = alignUp(cursor + leaf.data.size(), 8);
      }
    }
  }
  layout.size = cursor;
  return layout;
}

}  // namespace

// Named ids sort before numbered ones. Names compare with <, and numbers compare ascending.
bool resourceIdLess(const ResourceId& a, const ResourceId& b) {
  if (a.named != b.named) {
    return a.named;
  }
  return a.named ? a.name < b.name : a.number < b.number;
}

bool readResourceTree(ByteView section, std::uint32_t sectionRva, ResourceTree& tree,
                      std::string& error) {
  tree = ResourceTree{};
  return TreeReader(section, sectionRva, error).read(tree);
}

// The layout and the writes use the same sorted copy, because layout.names is keyed by addresses
// in that copy.
bool buildResourceTree(const ResourceTree& tree, std::uint32_t sectionRva, Bytes& section,
                       std::string& error) {
  // The entries go out in order; the caller's tree keeps its own.
  ResourceTree sorted = tree;
  sortTree(sorted);
  const TreeLayout layout = layOut(sorted);
  // Offsets at or above 2^31 would collide with the directory flag bit, and every data RVA must
  // still fit 32 bits.
  if (layout.size >= kHighBit || std::uint64_t{sectionRva} + layout.size > 0xFFFFFFFFU ||
      !countsFit(sorted)) {
    error = "the resources would be too large for a resource section";
    return false;
  }
  // The buffer starts zero-filled, so alignment gaps between parts are zero.
  section.assign(layout.size, 0);
  const auto put32 = [&](std::size_t at, std::size_t value) {
    write32(section, at, static_cast<std::uint32_t>(value));
  };
  // Entries are written in order, so the named ones come first.
  const auto writeTable = [&](std::size_t at, const DirectoryStamp& stamp,
                              const std::vector<const ResourceId*>& ids,
                              const std::vector<std::size_t>& targets) {
    put32(at, stamp.characteristics);
    put32(at + 4, stamp.timeDateStamp);
    write16(section, at + 8, stamp.majorVersion);
    write16(section, at + 10, stamp.minorVersion);
    const auto named =
        std::count_if(ids.begin(), ids.end(), [](const ResourceId* id) { return id->named; });
    write16(section, at + 12, static_cast<std::uint16_t>(named));
    write16(section, at + 14, static_cast<std::uint16_t>(ids.size() - named));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::size_t entry = at + kDirectorySize + i * kEntrySize;
      // Every named id in the sorted tree was recorded by layOut, so the lookup finds its string's
      // offset.
      put32(entry, ids[i]->named ? kHighBit | layout.names.at(ids[i]) : ids[i]->number);
      put32(entry + 4, targets[i]);
    }
  };

  std::vector<const ResourceId*> ids;
  std::vector<std::size_t> targets;
  for (std::size_t t = 0; t < sorted.types.size(); ++t) {
    ids.push_back(&sorted.types[t].id);
    targets.push_back(kHighBit | layout.typeDirectories[t]);
  }
  writeTable(0, sorted.stamp, ids, targets);

  // leafIndex walks the leaves in the same order layOut filled layout.data, so both indices line
  // up.
  std::size_t leafIndex = 0;
  for (std::size_t t = 0; t < sorted.types.size(); ++t) {
    const ResourceType& type = sorted.types[t];
    ids.clear();
    targets.clear();
    for (std::size_t n = 0; n < type.names.size(); ++n) {
      ids.push_back(&type.names[n].id);
      targets.push_back(kHighBit | layout.nameDirectories[t][n]);
    }
    writeTable(layout.typeDirectories[t], type.stamp, ids, targets);
    for (std::size_t n = 0; n < type.names.size(); ++n) {
      const ResourceName& name = type.names[n];
      ids.clear();
      targets.clear();
      for (const ResourceLeaf& leaf : name.languages) {
        const std::size_t dataEntry = layout.dataEntries + leafIndex * kDataEntrySize;
        const std::size_t data = layout.data[leafIndex];
        ids.push_back(&leaf.language);
        targets.push_back(dataEntry);
        // Data entries hold absolute RVAs, which is why the section's RVA is needed here and
        // readers subtract it again.
        put32(dataEntry, sectionRva + data);
        put32(dataEntry + 4, leaf.data.size());
        put32(dataEntry + 8, leaf.codePage);
        std::copy(leaf.data.begin(), leaf.data.end(),
                  section.begin() + static_cast<std::ptrdiff_t>(data));
        ++leafIndex;
      }
      writeTable(layout.nameDirectories[t][n], name.stamp, ids, targets);
    }
  }
  // Each string has its own planned offset, so the map's pointer order does not matter.
  for (const auto& [id, at] : layout.names) {
    write16(section, at, static_cast<std::uint16_t>(id->name.size()));
    for (std::size_t i = 0; i < id->name.size(); ++i) {
      write16(section, at + 2 + i * 2, static_cast<std::uint16_t>(id->name[i]));
    }
  }
  return true;
}

// Only numbered types match. The returned pointer is into tree.types and becomes invalid when that
// vector changes.
ResourceType* findType(ResourceTree& tree, std::uint16_t type) {
  for (ResourceType& entry : tree.types) {
    if (!entry.id.named && entry.id.number == type) {
      return &entry;
    }
  }
  return nullptr;
}

ResourceName* findName(ResourceTree& tree, std::uint16_t type, std::uint16_t name) {
  ResourceType* found = findType(tree, type);
  if (found == nullptr) {
    return nullptr;
  }
  for (ResourceName& entry : found->names) {
    if (!entry.id.named && entry.id.number == name) {
      return &entry;
    }
  }
  return nullptr;
}

// Names are pruned first, so a type whose names were all empty is removed in the same call. Empty
// language lists are not touched otherwise.
void dropEmptyEntries(ResourceTree& tree) {
  for (ResourceType& type : tree.types) {
    std::erase_if(type.names, [](const ResourceName& name) { return name.languages.empty(); });
  }
  std::erase_if(tree.types, [](const ResourceType& type) { return type.names.empty(); });
}

}  // namespace brand
