// The ids of the launcher's messages (texts in res/messages.txt).
#pragma once

namespace launcher {

// loadMessage passes each value as an int to platform::messageText, so an enumerator's number is
// the key its text is looked up by. Changing a value therefore changes which text is shown, even
// though the name stays the same.
enum MessageId : int {
  kMsgWindowsException = 202,
  kMsgJniException = 203,
  kMsgNoServerRuntime = 206,
  kMsgNoRuntime = 207,
  kMsgModulePathFailed = 208,
  kMsgNoClassPath = 209,
  kMsgNoMainClass = 210,
  kMsgMainClassLoadFailed = 211,
  kMsgNoCreateJavaVm = 212,
  kMsgCreateVmFailed = 213,
  kMsgBrowseForJre = 214,
  kMsgMainClassNotFound = 215,
  kMsgNoMainMethod = 216,
  kMsgLatestVersion = 217,
  kMsgMaximumVersion = 218,
  kMsgMinimumVersion = 219,
  kMsgVersionRequired = 220,
  kMsgVersionBetween = 221,
  kMsgLoadLibraryFailed = 222,
  kMsgReasonUnknown = 225,
  kMsgReasonDetached = 226,
  kMsgReasonVersion = 227,
  kMsgReasonMemory = 228,
  kMsgReasonExists = 229,
  kMsgReasonArguments = 230,
};

}  // namespace launcher
