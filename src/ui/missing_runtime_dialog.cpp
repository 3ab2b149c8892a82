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

namespace {

// The "JVM Type" as the configuration spells it.
const char* jvmTypeName(JvmType type) {
  switch (type) {
    case JvmType::Server:
      return "server";
    case JvmType::FavorServer:
      return "favor_server";
    case JvmType::Default:
      break;
  }
  return "default";
}

std::string unusedJrePathLine(const UnusedJrePath& unused, JvmType jvmType) {
  const char* configured = unused.configured.c_str();
  const char* expanded = unused.expanded.c_str();
  const char* file = unused.file.c_str();
  switch (unused.reason) {
    case UnusedJrePath::Reason::NoFolder:
      return formatText(loadMessage(MessageId::JrePathNoFolder), {configured, expanded, file});
    case UnusedJrePath::Reason::NoVmLibrary:
      return formatText(loadMessage(MessageId::JrePathNoVmLibrary),
                        {configured, expanded, file, jvmTypeName(jvmType)});
    case UnusedJrePath::Reason::LeftOut:
      return formatText(loadMessage(MessageId::JrePathLeftOut),
                        {configured, expanded, file, unused.trustReason.c_str()});
    case UnusedJrePath::Reason::None:
      break;
  }
  return {};
}

// A machine may hold dozens of runtimes; the line names the first few and
// counts the rest, so that the message stays readable.
constexpr std::size_t kNamedRuntimes = 3;

std::string passedOverList(const std::vector<PassedOverRuntime>& passedOver) {
  std::string list;
  for (std::size_t i = 0; i < passedOver.size() && i < kNamedRuntimes; ++i) {
    const PassedOverRuntime& runtime = passedOver[i];
    list += (i == 0 ? "" : ", ") + runtime.version;
    if (!runtime.home.empty()) {
      list += " (" + runtime.home + ")";
    }
  }
  if (passedOver.size() > kNamedRuntimes) {
    list += ", ... (+" + std::to_string(passedOver.size() - kNamedRuntimes) + ")";
  }
  return list;
}

}  // namespace

std::string composeMissingRuntimeFindings(const RuntimeWanted& wanted,
                                          const ChosenRuntime& chosen) {
  std::string lines = unusedJrePathLine(chosen.unusedJrePath, wanted.jvmType);
  if (!chosen.passedOver.empty()) {
    const std::string list = passedOverList(chosen.passedOver);
    // Without a maximum no registered runtime counts at all, which the
    // window's numbers would not make plain.
    const bool noMaximum = JavaVersion::sameNumbers(wanted.maximumVersion, JavaVersion{});
    const std::string line =
        noMaximum ? formatText(loadMessage(MessageId::NotConsideredNoMaximum), list.c_str())
                  : formatText(loadMessage(MessageId::NotConsideredOutsideWindow),
                               {list.c_str(), wanted.minimumVersion.writtenText().c_str(),
                                wanted.maximumVersion.writtenText().c_str()});
    lines += (lines.empty() ? "" : "\n") + line;
  }
  return lines;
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
