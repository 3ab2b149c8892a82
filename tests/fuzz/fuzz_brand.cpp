// Any bytes as an executable to brand, and as the icon, version record and
// manifest the brand tool reads: the readers stay within their buffers and
// refuse what they cannot read, saying why. What is branded reads back as
// a PE file with the new version strings, and branding it again gives the
// very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "branding.h"
#include "icon_file.h"
#include "manifest_level.h"
#include "pe_image.h"
#include "resource_tree.h"
#include "version_record.h"

namespace {

brand::Bytes iconImage(std::uint8_t size, bool png) {
  brand::Bytes image;
  if (png) {
    image = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
             0,    0,   1,   0,   0,    0,    1,    0,    8, 6, 0, 0,  0,   1,   2,   3};
  } else {
    brand::append32(image, 40);
    brand::append32(image, size);
    brand::append32(image, size * 2U);
    image.resize(64, size);
  }
  return image;
}

brand::Branding makeBranding() {
  brand::Branding branding;
  branding.icon = {brand::IconImage{16, 16, 0, 0, 1, 32, iconImage(16, false)},
                   brand::IconImage{0, 0, 0, 0, 1, 32, iconImage(0, true)}};
  branding.version.strings = {{u"ProductName", u"Notes ü 日 ©"}, {u"Comments", u"fuzz"}};
  branding.version.fileVersion = brand::VersionNumbers{2, 1, 0, 7};
  branding.executionLevel = "requireAdministrator";
  return branding;
}

// The ProductName of the first string table of RT_VERSION 1.
std::u16string productName(const brand::Bytes& file) {
  brand::PeImage image;
  brand::ResourceTree tree;
  brand::VersionBlock root;
  std::string error;
  if (!brand::readPeImage(file, image, error) ||
      !brand::readResourceTree(brand::resourceSectionBytes(file, image),
                               image.sections[image.resources].virtualAddress, tree, error)) {
    std::abort();
  }
  const brand::ResourceName* record = brand::findName(tree, brand::kVersionType, 1);
  if (record == nullptr || record->languages.empty() ||
      !brand::readVersionRecord(record->languages[0].data, root, error)) {
    std::abort();
  }
  const brand::VersionBlock* strings = brand::findChild(root, u"StringFileInfo");
  if (strings == nullptr || strings->children.empty()) {
    std::abort();
  }
  const brand::VersionBlock* name = brand::findChild(strings->children[0], u"ProductName");
  return name == nullptr ? std::u16string() : brand::textValue(*name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const brand::Branding branding = makeBranding();
  const brand::ByteView bytes(data, size);
  std::string error;

  // The same bytes as each of the files the tool reads besides the
  // executable.
  std::vector<brand::IconImage> images;
  if (!brand::readIconFile(bytes, images, error) && error.empty()) {
    std::abort();
  }
  error.clear();
  brand::VersionBlock root;
  brand::Bytes written;
  if (brand::readVersionRecord(bytes, root, error) &&
      brand::editVersionRecord(root, branding.version, error)) {
    (void)brand::writeVersionRecord(root, written, error);
  }
  brand::Bytes manifest(bytes.begin(), bytes.end());
  (void)brand::setExecutionLevel(manifest, branding.executionLevel, error);

  brand::Bytes branded;
  error.clear();
  if (!brand::brandImage(bytes, branding, branded, error)) {
    if (error.empty()) {
      std::abort();
    }
    return 0;
  }
  brand::Bytes again;
  if (!brand::brandImage(branded, branding, again, error) || again != branded ||
      productName(branded) != u"Notes ü 日 ©") {
    std::abort();
  }
  return 0;
}
