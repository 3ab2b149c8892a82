// The INI cases that the launcher's own reader and the Windows profile
// functions must answer alike: the table runs against the reader on both
// platforms, and against the Windows functions themselves under wine64.
#pragma once

#include <string>

namespace launcher::platform::cases {

using namespace std::string_literals;

// Byte order mark, CR LF, LF and lone CR line ends, and an embedded NUL.
inline const std::string kMixed =
    "\xEF\xBB\xBF"
    "top=before any section\r\n"
    "[Runtime]\r\n"
    "  Main Class  =  com.example.Main  \r\n"
    "\tTabbed\t=\tvalue\t\r\n"
    "quoted=\"a quoted value\"\r\n"
    "single='single'\r\n"
    "padded= \" inner blanks \" \r\n"
    "doubled=\"\"x\"\"\r\n"
    "open=\"no closing quote\r\n"
    "mixed=\"a'\r\n"
    "semi=a;b ; c\r\n"
    "; comment = not a comment to the reader\r\n"
    "empty=\r\n"
    "noequals\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "[ Spaced ]\n"
    "lf=only line feeds\n"
    "[runtime]\n"
    "late=in a second section of the same name\n"
    "dup=third\n"
    "[Other]x\r"
    "cr=lone carriage returns\r"
    "[Nul]\n"
    "nul=ab\0cd\n"
    "after=1\n"s;

struct ProfileCase {
  const char* section;
  const char* key;
  const char* value;
};

inline const ProfileCase kMixedCases[] = {
    {"Runtime", "Main Class", "com.example.Main"},
    {"RUNTIME", "main class", "com.example.Main"},
    {"Runtime", "Tabbed", "value"},
    {"Runtime", "quoted", "a quoted value"},
    {"Runtime", "single", "single"},
    {"Runtime", "padded", " inner blanks "},
    {"Runtime", "doubled", "\"x\""},
    {"Runtime", "open", "\"no closing quote"},
    {"Runtime", "mixed", "\"a'"},
    {"Runtime", "semi", "a;b ; c"},
    {"Runtime", "empty", ""},
    {"Runtime", "noequals", ""},
    {"Runtime", "dup", "first"},
    {"Runtime", "late", ""},
    {"Runtime", "missing", ""},
    {"Spaced", "lf", "only line feeds"},
    {"Other", "cr", "lone carriage returns"},
    {"Missing", "lf", ""},
    {"", "top", "before any section"},
    {"Nul", "nul", "ab"},
    {"Nul", "after", "1"},
};

}  // namespace launcher::platform::cases
