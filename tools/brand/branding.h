// A Windows executable branded in memory: its main icon, version record
// and requested execution level replaced, everything else kept. The
// executable's bytes go in, the branded file's bytes come out; reading and
// writing files is the caller's.
//
//   Branding branding;
//   branding.executionLevel = "requireAdministrator";
//   if (!brandImage(file, branding, branded, error)) ...
#pragma once

#include <string>
#include <vector>

#include "bytes.h"
#include "icon_file.h"
#include "version_record.h"

namespace brand {

struct Branding {
  std::vector<IconImage> icon;  // empty when the icon stays
  VersionEdit version;
  std::string executionLevel;  // empty when the level stays
};

// Brands `file` into `branded`:
// - the icon replaces the first icon group (RT_GROUP_ICON) under its own
//   name and language, and the icon images (RT_ICON) that group used,
//   unless another group uses them too; the new images get the lowest ids
//   no other image has. An executable without an icon gets group 1.
// - the version record (RT_VERSION 1) and the manifest (RT_MANIFEST 1)
//   change as editVersionRecord and setExecutionLevel change them.
// - every other resource keeps its bytes, and the file its layout but for
//   the resource section and the relocations behind it (replaceResourceSection).
// The same file and branding always give the same bytes. False, with
// `error` set in words that follow the file's name, when the file is no PE
// file this tool can rebuild or lacks the resource a change needs.
bool brandImage(ByteView file, const Branding& branding, Bytes& branded, std::string& error);

}  // namespace brand
