// The compiled-in message table (generated from res/messages.txt), used where
// the texts do not come from Windows resources.
#pragma once

namespace launcher {

struct MessageTableEntry {
  int id;
  const char* english;
  const char* german;
  const char* spanish;
};

extern const MessageTableEntry kMessageTable[];
extern const int kMessageTableSize;

}  // namespace launcher
