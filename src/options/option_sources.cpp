#include "options/option_sources.h"

#include "core/messages.h"
#include "options/option_forms.h"
#include "options/vm_parameters.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace launcher {

namespace {

const char* const kEnvironmentOptions = "JDK_JAVA_OPTIONS";
const char* const kStopReadingFiles = "--disable-@files";

}  // namespace

bool OptionGatherer::add(const std::string& option) {
  if (option == kStopReadingFiles) {
    readsFiles_ = false;
    return true;
  }
  if (!readsFiles_ || option.empty() || option[0] != '@') {
    options_.push_back(option);
    return true;
  }
  if (option.size() > 1 && option[1] == '@') {
    options_.push_back(option.substr(1));
    return true;
  }
  return addFileOptions(option.substr(1));
}

// The options of a file are taken as written: the java command expands no
// %NAME% in them and reads no further file that they name. The launcher's
// own memory shares and the Java thread's stack size apply to them as to
// every other option. The java command reads argument files of up to 2 GB;
// no list of options comes near the launcher's limit. Like that command,
// the launcher reads a pipe or a device to its end: @/dev/null is empty.
bool OptionGatherer::addFileOptions(const std::string& path) {
  std::string content;
  platform::SystemError error;
  if (!platform::readStream(path, content, platform::kLargestUserFile, &error)) {
    printError(formatText(loadMessage(MessageId::ArgumentFileUnreadable), path.c_str(),
                          error.detail.c_str()));
    return false;
  }
  for (std::string& option : splitArgumentFile(content)) {
    if (option == kStopReadingFiles) {
      readsFiles_ = false;
      continue;
    }
    resolveVmParameter(option, javaThreadStackSize_);
    options_.push_back(option);
  }
  return true;
}

bool OptionGatherer::addEnvironmentOptions() {
  std::string text;
  if (!platform::environmentVariable(kEnvironmentOptions, text) || !java9_()) {
    return true;
  }
  printNote(formatText(loadMessage(MessageId::PickedUpOptions), kEnvironmentOptions, text.c_str()));
  tookEnvironmentOptions_ = true;
  std::vector<std::string> options;
  if (!splitEnvironmentOptions(text, options)) {
    printError(formatText(loadMessage(MessageId::UnmatchedQuote), kEnvironmentOptions));
    return false;
  }
  for (std::string& option : options) {
    // As with the java command, the variable may not end every start that
    // sees it.
    if (option == "-version" || option == "--version") {
      printError(formatText(loadMessage(MessageId::OptionNotAllowed), option.c_str(),
                            kEnvironmentOptions));
      return false;
    }
    resolveVmParameter(option, javaThreadStackSize_);
    if (!add(option)) {
      return false;
    }
  }
  return true;
}

}  // namespace launcher
