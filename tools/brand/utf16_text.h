// Text from the command line (UTF-8) as the resources hold it (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace brand {

// Replaces `out` by `text` in UTF-16. False when `text` is not well-formed
// UTF-8: a stray or missing continuation byte, an overlong form, a
// surrogate, or a code point above U+10FFFF.
bool utf8ToUtf16(std::string_view text, std::u16string& out);

}  // namespace brand
