/*
 * Runs brandImage on each fixture executable, PE32+ and PE32, then reads the resource trees before
 * and after with fixtures::treeOf and compares them, so each check is made on parsed resources,
 * not raw bytes. withResources makes variants of a fixture (shared icon images, no icons, no
 * version record or manifest) by editing its tree and rebuilding the resource section. The tests
 * cover a full branding, repeat runs, branding only the execution level, icon images that another
 * group uses, an executable without icons, and the errors when a version record or manifest is
 * missing.
 */
#include "branding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "manifest_level.h"
#include "pe_image.h"
#include "resource_tree.h"
#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

// The executable with its resources changed by `change`, as a linker
// might have made it.
Bytes withResources(const Bytes& file, const std::function<void(ResourceTree&)>& change) {
  // The image is read again because the section's virtual address and the image are needed to
  // rebuild the section at the same address and put it back into the file.
  PeImage image;
  std::string error;
  EXPECT_TRUE(readPeImage(file, image, error)) << error;
  ResourceTree tree = fixtures::treeOf(file);
  change(tree);
  Bytes section;
  Bytes out;
  EXPECT_TRUE(
      buildResourceTree(tree, image.sections[image.resources].virtualAddress, section, error));
  EXPECT_TRUE(replaceResourceSection(file, image, section, out, error)) << error;
  return out;
}

// Sets all three parts, icon, version strings with file version, and execution level, with a
// product name that goes beyond ASCII so that UTF-16 text is tested.
Branding fullBranding() {
  Branding branding;
  branding.icon = fixtures::threeImages();
  branding.version.strings = {{u"ProductName", u"Notes ü 日 ©"}, {u"FileVersion", u"2.1"}};
  branding.version.fileVersion = VersionNumbers{2, 1, 0, 0};
  branding.executionLevel = "requireAdministrator";
  return branding;
}

Bytes branded(const Bytes& file, const Branding& branding) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(brandImage(file, branding, out, error)) << error;
  return out;
}

// Dereferences the lookup without a check, so callers must know that icon group 1 exists and has a
// language.
std::vector<std::uint16_t> groupIds(ResourceTree& tree) {
  std::vector<std::uint16_t> ids;
  EXPECT_TRUE(iconGroupIds(findName(tree, kIconGroupType, 1)->languages.at(0).data, ids));
  return ids;
}

class BrandingTest : public testing::TestWithParam<std::string> {
protected:
  // Each parameter is a fixture file name, so every test starts from the unchanged executable for
  // its machine.
  void SetUp() override { file = fixtures::readFixture(GetParam()); }

  Bytes file;
};

TEST_P(BrandingTest, ReplacesIconVersionAndLevelAndKeepsEveryOtherResource) {
  const Bytes out = branded(file, fullBranding());
  ResourceTree before = fixtures::treeOf(file);
  ResourceTree after = fixtures::treeOf(out);

  // The old image had id 1; the new ones take the lowest free ids, which
  // now include 1 again, under the group's language.
  EXPECT_EQ(groupIds(after), (std::vector<std::uint16_t>{1, 2, 3}));
  // Each new image must have one language, the one icon group 1 had before branding, and hold the
  // data of image id - 1 unchanged.
  const std::vector<IconImage> images = fixtures::threeImages();
  for (std::uint16_t id = 1; id <= 3; ++id) {
    const ResourceName* icon = findName(after, kIconType, id);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->languages.size(), 1u);
    EXPECT_EQ(icon->languages[0].language,
              findName(before, kIconGroupType, 1)->languages[0].language);
    EXPECT_EQ(icon->languages[0].data, images[id - 1].data);
  }
  EXPECT_EQ(findName(after, kIconGroupType, 1)->languages[0].data, iconGroup(images, {1, 2, 3}));

  VersionBlock record;
  std::string error;
  ASSERT_TRUE(
      readVersionRecord(findName(after, kVersionType, 1)->languages[0].data, record, error));
  const VersionBlock& table = findChild(record, u"StringFileInfo")->children[0];
  EXPECT_EQ(textValue(*findChild(table, u"ProductName")), u"Notes ü 日 ©");
  EXPECT_EQ(textValue(*findChild(table, u"FileVersion")), u"2.1");
  // CompanyName was not in the branding, so it survives from the fixture: the given strings are
  // merged into the table rather than replacing it.
  EXPECT_EQ(textValue(*findChild(table, u"CompanyName")), u"Fixture Ltd");

  // The expected manifest is the original with only the level changed, so the test does not depend
  // on the manifest's text.
  Bytes manifest = findName(before, kManifestType, 1)->languages[0].data;
  ASSERT_TRUE(setExecutionLevel(manifest, "requireAdministrator", error));
  EXPECT_EQ(findName(after, kManifestType, 1)->languages[0].data, manifest);

  // Everything else is as it was: drop what branding changed from both.
  for (ResourceTree* tree : {&before, &after}) {
    std::erase_if(tree->types, [](const ResourceType& type) {
      return !type.id.named && (type.id.number == kIconType || type.id.number == kIconGroupType ||
                                type.id.number == kVersionType || type.id.number == kManifestType);
    });
  }
  EXPECT_EQ(after, before);
}

TEST_P(BrandingTest, TheSameBrandingGivesTheSameBytesAndBrandingAgainChangesNothing) {
  // Branding twice gives the same bytes, and branding an already branded file leaves it unchanged.
  const Bytes once = branded(file, fullBranding());
  EXPECT_EQ(branded(file, fullBranding()), once);
  EXPECT_EQ(branded(once, fullBranding()), once);
}

TEST_P(BrandingTest, ChangesOnlyWhatWasAsked) {
  // Without an icon or version strings, only the manifest may differ, so the expected tree is the
  // old one with the level set in place.
  Branding levelOnly;
  levelOnly.executionLevel = "highestAvailable";
  ResourceTree before = fixtures::treeOf(file);
  ResourceTree after = fixtures::treeOf(branded(file, levelOnly));
  ResourceName& manifest = *findName(before, kManifestType, 1);
  std::string error;
  ASSERT_TRUE(setExecutionLevel(manifest.languages[0].data, "highestAvailable", error)) << error;
  EXPECT_EQ(after, before);
}

TEST_P(BrandingTest, KeepsImagesThatAnotherGroupUsesAndTheIdsItLists) {
  // A second group that shares image 1 and lists an id 3 without an image,
  // and an image 2 that no group lists.
  const Bytes shared = withResources(file, [](ResourceTree& tree) {
    ResourceType& groups = *findType(tree, kIconGroupType);
    // The copy keeps group 1's language and is then renumbered to 5.
    groups.names.push_back(groups.names[0]);
    groups.names.back().id.number = 5;
    // Two equal images are enough, since only the directory entries of group 5 matter here,
    // listing ids 1 and 3.
    const std::vector<IconImage> two(2, fixtures::threeImages()[0]);
    groups.names.back().languages[0].data = iconGroup(two, {1, 3});
    ResourceType& icons = *findType(tree, kIconType);
    icons.names.push_back(icons.names[0]);
    icons.names.back().id.number = 2;
  });
  Branding branding;
  branding.icon = {fixtures::threeImages()[0], fixtures::threeImages()[2]};
  ResourceTree before = fixtures::treeOf(shared);
  const Bytes once = branded(shared, branding);
  ResourceTree after = fixtures::treeOf(once);
  // Ids 1 and 2 have images and 3 is listed by group 5, so the two new images take 4 and 5. Image
  // 1 stays because group 5 uses it, and image 2 stays although no group lists it.
  EXPECT_EQ(groupIds(after), (std::vector<std::uint16_t>{4, 5}));
  EXPECT_EQ(*findName(after, kIconType, 1), *findName(before, kIconType, 1));
  EXPECT_EQ(*findName(after, kIconType, 2), *findName(before, kIconType, 2));
  EXPECT_EQ(findName(after, kIconType, 3), nullptr);
  EXPECT_EQ(*findName(after, kIconGroupType, 5), *findName(before, kIconGroupType, 5));
  // On a second run, 4 and 5 are used only by group 1, so they are freed and taken again, giving
  // the same bytes.
  EXPECT_EQ(branded(once, branding), once);
}

TEST_P(BrandingTest, GivesAnExecutableWithoutAnIconGroupOne) {
  const Bytes bare = withResources(file, [](ResourceTree& tree) {
    std::erase_if(tree.types, [](const ResourceType& type) {
      return type.id == ResourceId{false, kIconType, {}} ||
             type.id == ResourceId{false, kIconGroupType, {}};
    });
  });
  Branding branding;
  branding.icon = fixtures::threeImages();
  ResourceTree after = fixtures::treeOf(branded(bare, branding));
  EXPECT_EQ(groupIds(after), (std::vector<std::uint16_t>{1, 2, 3}));
  // With no old group to copy a language from, the new group gets the default ResourceId as its
  // language.
  EXPECT_EQ(findName(after, kIconGroupType, 1)->languages[0].language, (ResourceId{}));
}

TEST_P(BrandingTest, RefusesAChangeWhoseResourceIsMissing) {
  // Missing altogether, or a name without a language, which holds no
  // resource either.
  const Bytes withoutTypes = withResources(file, [](ResourceTree& tree) {
    std::erase_if(tree.types, [](const ResourceType& type) {
      return type.id == ResourceId{false, kVersionType, {}} ||
             type.id == ResourceId{false, kManifestType, {}};
    });
  });
  const Bytes withoutLanguages = withResources(file, [](ResourceTree& tree) {
    findName(tree, kVersionType, 1)->languages.clear();
    findName(tree, kManifestType, 1)->languages.clear();
  });
  Branding version;
  version.version.strings = {{u"ProductName", u"x"}};
  Branding level;
  level.executionLevel = "asInvoker";
  const std::pair<Branding, std::string> cases[] = {
      {version, "it has no version record (RT_VERSION 1) to change"},
      {level, "it has no manifest (RT_MANIFEST 1) to request an execution level in"},
  };
  // A type that is missing and a name that has no language must both give the same exact message,
  // for the version record and for the manifest alike.
  for (const Bytes& bare : {withoutTypes, withoutLanguages}) {
    for (const auto& [branding, message] : cases) {
      Bytes out;
      std::string error;
      EXPECT_FALSE(brandImage(bare, branding, out, error));
      EXPECT_EQ(error, message);
    }
  }
}

// machineName turns each file name into the test-name suffix, such as x86_64.
INSTANTIATE_TEST_SUITE_P(Machines, BrandingTest, testing::ValuesIn(fixtures::executableNames()),
                         fixtures::machineName);

}  // namespace
}  // namespace brand
