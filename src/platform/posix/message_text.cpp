#include "platform/message_text.h"

#include <cstdlib>
#include <cstring>

#include "platform/message_table.h"
#include "platform/system_error.h"

namespace launcher::platform {

SystemErrorWording systemErrorWording() { return SystemErrorWording::Words; }

namespace {

enum class Language { English, German, Spanish };

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as for any
// program that follows the POSIX locale rules.
Language messageLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      if (std::strncmp(value, "de", 2) == 0) {
        return Language::German;
      }
      if (std::strncmp(value, "es", 2) == 0) {
        return Language::Spanish;
      }
      return Language::English;
    }
  }
  return Language::English;
}

}  // namespace

std::string messageText(int id) {
  const Language language = messageLanguage();
  for (int i = 0; i < kMessageTableSize; ++i) {
    const MessageTableEntry& entry = kMessageTable[i];
    if (entry.id == id) {
      return language == Language::German    ? entry.german
             : language == Language::Spanish ? entry.spanish
                                             : entry.english;
    }
  }
  return {};
}

}  // namespace launcher::platform
