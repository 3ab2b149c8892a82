#include "ui/missing_runtime_dialog.h"

#include "core/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/java_version.h"
#include "runtime/runtime_choice.h"
#include "runtime/runtime_sources.h"

namespace launcher {

std::string requirementText(const JavaVersion& minimum, const JavaVersion& maximum) {
  const bool minimumOpen = minimum.isOpenBound();
  const bool maximumOpen = maximum.isOpenBound();
  if (minimumOpen && maximumOpen) {
    return loadMessage(MessageId::LatestVersion);
  }
  if (minimumOpen) {
    return formatText(loadMessage(MessageId::MaximumVersion), maximum.toText().c_str());
  }
  if (maximumOpen) {
    return formatText(loadMessage(MessageId::MinimumVersion), minimum.toText().c_str());
  }
  // A maximum of 1.6 is kept as 1.6.65535.65535 so that it admits every 1.6
  // update, and a minimum of 1.6 as 1.6.0.0: the numbers differ, yet the
  // user asked for exactly 1.6. Equal texts therefore mean one version.
  const std::string lowest = minimum.toText();
  const std::string highest = maximum.toText();
  if (lowest == highest) {
    return formatText(loadMessage(MessageId::VersionRequired), lowest.c_str());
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
