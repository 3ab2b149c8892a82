#include "platform/code_page.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace launcher::platform {

namespace {

// The system's ANSI code page as it was before the executable asked for
// UTF-8: GetACP answers 65001 for such a process, the locale still knows.
UINT legacyCodePage() {
  DWORD codePage = 0;
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0 ||
      codePage == 0) {
    return CP_ACP;
  }
  return codePage;
}

std::string convert(std::string_view text, UINT from, UINT to) {
  return from == to ? std::string(text) : fromWide(toWide(text, from), to);
}

}  // namespace

bool processTextIsUtf8() { return GetACP() == CP_UTF8; }
const char* javaCharsetOfProcessText() { return processTextIsUtf8() ? "UTF-8" : ""; }

std::string processTextToUtf8(std::string_view text) { return convert(text, GetACP(), CP_UTF8); }
std::string utf8ToProcessText(std::string_view text) { return convert(text, CP_UTF8, GetACP()); }
std::string legacyTextToUtf8(std::string_view bytes) {
  return convert(bytes, legacyCodePage(), CP_UTF8);
}
std::string utf8ToLegacyText(std::string_view text) {
  return convert(text, CP_UTF8, legacyCodePage());
}

}  // namespace launcher::platform
