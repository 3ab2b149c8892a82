// The brand tool's command line. The option names are those of the
// resource editor that Electron's packagers use, so that build scripts
// written for it carry over:
//
//   brand app.exe --set-icon app.ico --set-version-string ProductName "Notes"
//         --set-file-version 2.1.0.0 --set-product-version 2.1
//         --set-requested-execution-level asInvoker
//
// Options may repeat and come in any order; of an option given twice the
// later value counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "version_record.h"

namespace brand {

enum class Action { kBrand, kHelp, kVersion };

struct BrandOptions {
  Action action = Action::kBrand;
  std::string executable;      // UTF-8, as given
  std::string icon;            // UTF-8, as given; empty when the icon stays
  VersionEdit version;         // strings in UTF-16
  std::string executionLevel;  // empty when the level stays
};

// Reads the arguments that follow the program's name. False, with `error`
// saying what is wrong, for an unknown option, an option without its
// value, a bad version number or execution level, text that is not UTF-8,
// no executable or more than one, or nothing to change.
bool parseOptions(const std::vector<std::string>& arguments, BrandOptions& options,
                  std::string& error);

// One to four numbers of at most 65535, separated by dots; the missing
// ones are 0.
bool parseVersionNumbers(std::string_view text, VersionNumbers& numbers);

// What --help prints.
std::string usageText();

}  // namespace brand
