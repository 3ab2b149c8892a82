/*
 * Rebuilds an executable's resource section in memory with a new main icon, an edited version
 * record and a requested execution level. brandImage reads the PE image and its resource tree,
 * applies each change only when the branding asks for it, drops the entries left empty, then
 * builds the section again for the same virtual address and puts it back into the file. The
 * helpers all change the one tree in place. A failing step returns false with error set, and every
 * step before the last returns before branded is written.
 */
#include "branding.h"

#include <algorithm>
#include <set>

#include "manifest_level.h"
#include "pe_image.h"
#include "resource_tree.h"

namespace brand {
namespace {

// Adds the RT_ICON ids that `group` lists in any of its languages.
bool addListedIds(const ResourceName& group, std::set<std::uint16_t>& ids, std::string& error) {
  // Every language of a group is read, as each can list different ids, and a cut-off directory in
  // any of them fails the whole brand.
  for (const ResourceLeaf& leaf : group.languages) {
    std::vector<std::uint16_t> listed;
    if (!iconGroupIds(leaf.data, listed)) {
      error = "damaged icon group: its directory is cut off";
      return false;
    }
    ids.insert(listed.begin(), listed.end());
  }
  return true;
}

ResourceType& typeEntry(ResourceTree& tree, std::uint16_t number) {
  if (ResourceType* found = findType(tree, number)) {
    return *found;
  }
  ResourceType& added = tree.types.emplace_back();
  added.id.number = number;
  return added;
}

bool replaceIcon(ResourceTree& tree, const std::vector<IconImage>& images, std::string& error) {
  // Both types exist before either is held on to, as adding one moves the
  // others.
  (void)typeEntry(tree, kIconType);
  (void)typeEntry(tree, kIconGroupType);
  ResourceType& icons = *findType(tree, kIconType);
  ResourceType& groups = *findType(tree, kIconGroupType);
  // An executable with no icon group gets group 1, which is then given an empty directory at 514
  // so the steps below find a language to copy.
  if (groups.names.empty()) {
    ResourceName& added = groups.names.emplace_back();
    added.id.number = 1;
  }
  // The program's icon is the first group in the tree's order: the one
  // Explorer shows.
  ResourceName& group = *std::min_element(
      groups.names.begin(), groups.names.end(),
      [](const ResourceName& a, const ResourceName& b) { return resourceIdLess(a.id, b.id); });
  if (group.languages.empty()) {
    group.languages.emplace_back().data = iconGroup({}, {});
  }
  // ours holds the ids the chosen group lists; others holds the ids every other group lists.
  std::set<std::uint16_t> ours;
  std::set<std::uint16_t> others;
  if (!addListedIds(group, ours, error)) {
    return false;
  }
  for (const ResourceName& other : groups.names) {
    if (&other != &group && !addListedIds(other, others, error)) {
      return false;
    }
  }
  // Only numbered images that the chosen group lists and no other group lists are removed. For
  // example, if the group lists 1 and 2 and another lists 2, image 1 goes and image 2 stays.
  std::erase_if(icons.names, [&](const ResourceName& icon) {
    return !icon.id.named && ours.count(icon.id.number) != 0 && others.count(icon.id.number) == 0;
  });
  // New images take no id another group lists either, even one without its
  // image: that group would show the new image, and branding again would
  // keep it as the other group's.
  std::set<std::uint16_t> used = others;
  for (const ResourceName& icon : icons.names) {
    if (!icon.id.named) {
      used.insert(icon.id.number);
    }
  }
  const ResourceLeaf& first = group.languages.front();
  std::vector<std::uint16_t> ids;
  // The candidate is 32-bit so it can pass 0xFFFF without wrapping. It only rises, so each image
  // gets the lowest id still free: with 1, 2 and 4 used, three images get 3, 5 and 6.
  std::uint32_t candidate = 1;
  for (const IconImage& image : images) {
    while (candidate <= 0xFFFF && used.count(static_cast<std::uint16_t>(candidate)) != 0) {
      ++candidate;
    }
    if (candidate > 0xFFFF) {
      error = "no free id is left for another icon image";
      return false;
    }
    const auto id = static_cast<std::uint16_t>(candidate++);
    ids.push_back(id);
    ResourceName& icon = icons.names.emplace_back();
    icon.id.number = id;
    // New images take the language and code page of the group's first language.
    icon.languages.push_back(ResourceLeaf{first.language, first.codePage, image.data});
  }
  const Bytes directory = iconGroup(images, ids);
  // The one new directory goes into every language of the group, so each language points at the
  // new images.
  for (ResourceLeaf& leaf : group.languages) {
    leaf.data = directory;
  }
  return true;
}

bool editVersion(ResourceTree& tree, const VersionEdit& edit, std::string& error) {
  ResourceName* record = findName(tree, kVersionType, 1);
  if (record == nullptr || record->languages.empty()) {
    error = "it has no version record (RT_VERSION 1) to change";
    return false;
  }
  // Each language is read, edited and written back in turn. A failure stops at once; languages
  // already edited stay changed, but brandImage then returns false.
  for (ResourceLeaf& leaf : record->languages) {
    VersionBlock root;
    if (!readVersionRecord(leaf.data, root, error) || !editVersionRecord(root, edit, error) ||
        !writeVersionRecord(root, leaf.data, error)) {
      return false;
    }
  }
  return true;
}

bool editManifest(ResourceTree& tree, const std::string& level, std::string& error) {
  ResourceName* manifest = findName(tree, kManifestType, 1);
  if (manifest == nullptr || manifest->languages.empty()) {
    error = "it has no manifest (RT_MANIFEST 1) to request an execution level in";
    return false;
  }
  for (ResourceLeaf& leaf : manifest->languages) {
    if (!setExecutionLevel(leaf.data, level, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool brandImage(ByteView file, const Branding& branding, Bytes& branded, std::string& error) {
  PeImage image;
  ResourceTree tree;
  if (!readPeImage(file, image, error)) {
    return false;
  }
  // The tree is read and built again against this address, so the rebuilt section is laid out for
  // the place it was read from.
  const std::uint32_t rva = image.sections[image.resources].virtualAddress;
  if (!readResourceTree(resourceSectionBytes(file, image), rva, tree, error)) {
    return false;
  }
  if (!branding.icon.empty() && !replaceIcon(tree, branding.icon, error)) {
    return false;
  }
  if (!branding.version.empty() && !editVersion(tree, branding.version, error)) {
    return false;
  }
  if (!branding.executionLevel.empty() && !editManifest(tree, branding.executionLevel, error)) {
    return false;
  }
  // Removes the types and names left with nothing under them, so that the built section holds none
  // of them.
  dropEmptyEntries(tree);
  Bytes section;
  return buildResourceTree(tree, rva, section, error) &&
         replaceResourceSection(file, image, section, branded, error);
}

}  // namespace brand
