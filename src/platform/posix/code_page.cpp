#include "platform/code_page.h"

namespace launcher::platform {

// Linux text is UTF-8 throughout; there is no other code page to convert.
bool processTextIsUtf8() { return true; }
// The VM takes its default from the same locale the launcher's text follows.
const char* javaCharsetOfProcessText() { return ""; }
std::string processTextToUtf8(std::string_view text) { return std::string(text); }
std::string utf8ToProcessText(std::string_view text) { return std::string(text); }
std::string legacyTextToUtf8(std::string_view bytes) { return std::string(bytes); }
std::string utf8ToLegacyText(std::string_view text) { return std::string(text); }

}  // namespace launcher::platform
