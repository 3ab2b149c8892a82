#include "platform/message_text.h"

#include <windows.h>

#include "platform/system_error.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

SystemErrorWording systemErrorWording() { return SystemErrorWording::Code; }

namespace {

// Finds entry `index` of a string-table block; false when the walk leaves
// the block or the entry is empty.
bool findEntry(const WCHAR* block, DWORD bytes, int index, const WCHAR*& text, int& length) {
  const DWORD units = bytes / sizeof(WCHAR);
  DWORD position = 0;
  for (int entry = 0; entry < index; ++entry) {
    if (position >= units) {
      return false;
    }
    position += 1 + block[position];
  }
  if (position >= units || block[position] == 0 || position + 1 + block[position] > units) {
    return false;
  }
  length = block[position];
  text = block + position + 1;
  return true;
}

}  // namespace

std::string messageText(int id) {
  const auto blockName = MAKEINTRESOURCEA(id / 16 + 1);
  // Asking in the neutral language lets Windows choose the table in the
  // calling thread's language, with its own fallback when that is missing.
  const HMODULE module = GetModuleHandleA(nullptr);
  if (FindResourceExA(module, MAKEINTRESOURCEA(6), blockName,
                      MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)) == nullptr) {
    return {};
  }
  const HRSRC resource = FindResourceA(module, blockName, MAKEINTRESOURCEA(6));
  const HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const auto* block = static_cast<const WCHAR*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  const WCHAR* text = nullptr;
  int length = 0;
  if (block == nullptr ||
      !findEntry(block, SizeofResource(module, resource), id % 16, text, length)) {
    return {};
  }
  // The text joins paths and names in the process's code page, so it takes
  // that code page too. Without a UTF-8 process code page it is the thread's
  // own, since both follow the system's locale; with one, the thread's would
  // be the legacy code page and a frame would mix two encodings.
  return fromWide(std::wstring_view(text, static_cast<std::size_t>(length)));
}

}  // namespace launcher::platform
