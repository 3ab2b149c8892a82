// 8-bit text (of the process's code page unless another is named) to UTF-16
// and back. The launcher's Windows layer asks in UTF-16 where the ANSI calls
// cut paths at MAX_PATH bytes: a path of 100 Japanese characters is 300
// bytes of UTF-8 but well within the limit in characters.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace launcher::platform {

inline std::wstring toWide(std::string_view text, UINT codePage = CP_ACP) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  }
  return wide;
}

inline std::string fromWide(std::wstring_view wide, UINT codePage = CP_ACP) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  }
  return text;
}

}  // namespace launcher::platform
