// The 8-bit text of the launcher's process and of configuration files.
//
// The launcher's strings hold text in the process's code page: UTF-8 on
// Linux, and on Windows the ANSI code page, which is UTF-8 as well on
// versions that honour the executable's request for it (Windows 10 1903
// and later). A configuration file may be older than that request and
// written in the system's legacy ANSI code page; such a file keeps its
// meaning. These conversions carry text between the three forms; on Linux,
// where files are UTF-8 and there is no legacy code page, they change
// nothing.
#pragma once

#include <string>
#include <string_view>

namespace launcher::platform {

// True when the process's code page is UTF-8.
bool processTextIsUtf8();

// The name of the Java character set that decodes the process's text where
// the VM's default one may not: on Windows with a UTF-8 process code page,
// runtimes before Java 18 still take their default from the user's locale
// (Cp1252, say). Empty where the default one is the right one.
const char* javaCharsetOfProcessText();

// Process text to UTF-8 and back. A character the process's code page
// lacks becomes the code page's default character.
std::string processTextToUtf8(std::string_view text);
std::string utf8ToProcessText(std::string_view text);

// Text in the system's legacy ANSI code page to UTF-8 and back.
std::string legacyTextToUtf8(std::string_view bytes);
std::string utf8ToLegacyText(std::string_view text);

}  // namespace launcher::platform
