// brand: sets the icon, version record and requested execution level of a
// built Windows launcher in place, without a compiler. Every file is read
// and the branded executable made in memory before anything is written,
// and then the executable is replaced whole, so that a mistake or a failure
// leaves it as it was.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "branding.h"
#include "console.h"
#include "core/launcher_version.h"
#include "files.h"
#include "options.h"
#include "replace_file.h"

namespace {

// No launcher comes near this; it only keeps a wrong file from being read
// whole into memory.
constexpr std::size_t kExecutableLimit = std::size_t{1} << 30;

// Prints "brand: FILE: PROBLEM" and gives false.
bool report(const std::string& file, const std::string& problem) {
  brand::writeError("brand: " + file + ": " + problem + "\n");
  return false;
}

bool brandFile(const brand::BrandOptions& options) {
  brand::Branding branding;
  branding.version = options.version;
  branding.executionLevel = options.executionLevel;
  std::string error;
  if (!options.icon.empty()) {
    brand::Bytes icon;
    if (!brand::readWholeFile(brand::pathFromUtf8(options.icon), "an icon", brand::kIconFileLimit,
                              icon, error) ||
        !brand::readIconFile(icon, branding.icon, error)) {
      return report(options.icon, error);
    }
  }
  // Through a link, the file it leads to is branded and the link kept.
  std::filesystem::path path = brand::pathFromUtf8(options.executable);
  std::error_code failure;
  std::filesystem::path resolved = std::filesystem::canonical(path, failure);
  if (!failure) {
    path = std::move(resolved);
  }
  brand::Bytes executable;
  brand::Bytes branded;
  if (!brand::readWholeFile(path, "an executable", kExecutableLimit, executable, error) ||
      !brand::checkWritable(path, error) ||
      !brand::brandImage(executable, branding, branded, error) ||
      !brand::replaceFile(path, branded, error)) {
    return report(options.executable, error);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  brand::BrandOptions options;
  std::string error;
  if (!brand::parseOptions(brand::commandArguments(argc, argv), options, error)) {
    brand::writeError("brand: " + error + "\nTry \"brand --help\".\n");
    return 2;
  }
  switch (options.action) {
    case brand::Action::kHelp:
      brand::writeOutput(brand::usageText());
      return 0;
    case brand::Action::kVersion:
      brand::writeOutput(std::string("brand ") + launcher::kLauncherVersion + "\n");
      return 0;
    case brand::Action::kBrand:
      break;
  }
  return brandFile(options) ? 0 : 1;
}
