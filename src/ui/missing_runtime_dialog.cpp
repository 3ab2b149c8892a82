#include "ui/missing_runtime_dialog.h"

#include <string>

#include "core/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/java_version.h"
#include "runtime/runtime_choice.h"
#include "runtime/runtime_sources.h"

namespace launcher {

namespace {

// "16.0" and "16" name the same version as a bound, and so do "1.6.0" and
// "1.6": a bound's trailing zeros add nothing.
std::string withoutTrailingZeros(std::string text) {
  while (text.size() > 2 && text.ends_with(".0")) {
    text.resize(text.size() - 2);
  }
  return text;
}

}  // namespace

std::string requirementText(const JavaVersion& minimum, const JavaVersion& maximum) {
  const bool minimumOpen = minimum.isOpenBound();
  const bool maximumOpen = maximum.isOpenBound();
  if (minimumOpen && maximumOpen) {
    return loadMessage(MessageId::LatestVersion);
  }
  // Each bound is named by the numbers its text gave: a maximum of 11 is kept
  // as 11.65535.65535.65535 so that it admits every 11 update, and that
  // filler is no part of what the user asked for.
  if (minimumOpen) {
    return formatText(loadMessage(MessageId::MaximumVersion), maximum.writtenText().c_str());
  }
  if (maximumOpen) {
    return formatText(loadMessage(MessageId::MinimumVersion), minimum.writtenText().c_str());
  }
  // A minimum of 1.6 and a maximum of 1.6 hold different numbers, yet the
  // user asked for exactly 1.6, so the texts decide. The longer of two equal
  // texts is the more exact one to name.
  const std::string lowest = minimum.writtenText();
  const std::string highest = maximum.writtenText();
  if (withoutTrailingZeros(lowest) == withoutTrailingZeros(highest)) {
    const std::string& named = highest.size() > lowest.size() ? highest : lowest;
    return formatText(loadMessage(MessageId::VersionRequired), named.c_str());
  }
  return formatText(loadMessage(MessageId::VersionBetween), lowest.c_str(), highest.c_str());
}

std::string composeMissingRuntimeMessage(const RuntimeWanted& wanted) {
  // Only a plain server request needs the server VM; FavorServer takes any.
  const MessageId id =
      wanted.jvmType == JvmType::Server ? MessageId::NoServerRuntime : MessageId::NoRuntime;
  return formatText(loadMessage(id),
                    requirementText(wanted.minimumVersion, wanted.maximumVersion).c_str());
}

bool MissingRuntimeDialog::pickFolder(const std::string& folder) {
  chosenFolder_ = folder;
  // A trailing byte that only looks like a separator inside a double-byte
  // character does not end the folder name.
  const std::size_t last = platform::findLastSingleByte(chosenFolder_, platform::kDirSeparator);
  if (chosenFolder_.empty() || last != chosenFolder_.size() - 1) {
    chosenFolder_ += platform::kDirSeparator;
  }
  // The picked folder is the runtime home itself, with the same choice of VM
  // library as for a configured folder.
  chosenJvmLibrary_ = chooseJvmLibrary(chosenFolder_, jvmType_);
  return !chosenJvmLibrary_.empty();
}

}  // namespace launcher
