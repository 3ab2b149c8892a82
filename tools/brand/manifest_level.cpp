/*
 * Rewrites the execution level in a manifest by scanning its text for tags rather than parsing it
 * as XML. setExecutionLevel walks from one '<' to the next, jumps over comments, CDATA sections,
 * processing instructions and declarations, and hands each requestedExecutionLevel start tag to
 * replaceLevel. replaceLevel walks that tag's attributes, overwrites every level value in place
 * and counts the replacements, so that a manifest with none is refused.
 */
#include "manifest_level.h"

#include <algorithm>
#include <array>

namespace brand {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

// What follows a markup opening that holds no element, and ends it.
struct Skipped {
  std::string_view opening;
  std::string_view closing;
};
// Order matters: the first opening that matches is taken, so "<!" must come after "<!--" and
// "<![CDATA[", which it would otherwise swallow.
constexpr std::array<Skipped, 4> kSkipped = {{
    {"<!--", "-->"},
    {"<![CDATA[", "]]>"},
    {"<?", "?>"},
    {"<!", ">"},
}};

std::string_view localName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Replaces the value of the level attribute in the start tag whose
// attributes begin at `at`; counts what it replaced. False when the tag is
// not well formed.
bool replaceLevel(std::string& text, std::size_t at, std::string_view level, int& replaced) {
  for (;;) {
    at = text.find_first_not_of(kSpace, at);
    if (at == std::string::npos) {
      return false;
    }
    // Reaching '>' or '/>' ends the tag with every attribute seen.
    if (text[at] == '>' || text.compare(at, 2, "/>") == 0) {
      return true;
    }
    const std::size_t nameEnd = text.find_first_of(" \t\r\n=/>", at);
    if (nameEnd == std::string::npos) {
      return false;
    }
    const std::string name = text.substr(at, nameEnd - at);
    const std::size_t equals = text.find_first_not_of(kSpace, nameEnd);
    if (equals == std::string::npos || text[equals] != '=') {
      return false;
    }
    const std::size_t quote = text.find_first_not_of(kSpace, equals + 1);
    if (quote == std::string::npos || (text[quote] != '"' && text[quote] != '\'')) {
      return false;
    }
    const std::size_t valueEnd = text.find(text[quote], quote + 1);
    if (valueEnd == std::string::npos) {
      return false;
    }
    at = valueEnd + 1;
    if (localName(name) == "level") {
      text.replace(quote + 1, valueEnd - quote - 1, level);
      // The new value may be longer or shorter than the old one, so the scan resumes just past the
      // closing quote at its new position: quote + 1 + the value's length + 1.
      at = quote + 1 + level.size() + 1;
      ++replaced;
    }
  }
}

}  // namespace

bool isExecutionLevel(std::string_view level) {
  return level == "asInvoker" || level == "highestAvailable" || level == "requireAdministrator";
}

bool setExecutionLevel(Bytes& manifest, std::string_view level, std::string& error) {
  // A manifest in UTF-16 has a NUL in every other byte of its markup.
  if (std::find(manifest.begin(), manifest.end(), 0) != manifest.end()) {
    error = "the manifest is not UTF-8 text";
    return false;
  }
  std::string text(manifest.begin(), manifest.end());
  int replaced = 0;
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    const auto skipped = std::find_if(kSkipped.begin(), kSkipped.end(), [&](const Skipped& kind) {
      return text.compare(at, kind.opening.size(), kind.opening) == 0;
    });
    if (skipped != kSkipped.end()) {
      const std::size_t end = text.find(skipped->closing, at + skipped->opening.size());
      if (end == std::string::npos) {
        // An unterminated comment or similar section ends the scan; what was replaced before it
        // still counts.
        break;
      }
      at = end + skipped->closing.size();
      continue;
    }
    const std::size_t nameStart = at + 1;
    // A closing tag gives an empty name, since '/' ends it at once, so only start tags reach
    // replaceLevel. A name that runs to the end of the text is clipped by min.
    const std::size_t nameEnd = std::min(text.find_first_of(" \t\r\n/>", nameStart), text.size());
    const std::string_view name(text.data() + nameStart, nameEnd - nameStart);
    if (localName(name) == "requestedExecutionLevel" &&
        !replaceLevel(text, nameEnd, level, replaced)) {
      error = "the manifest's requestedExecutionLevel element is not well formed";
      return false;
    }
    at = nameEnd;
  }
  if (replaced == 0) {
    error =
        "the manifest requests no execution level: it has no requestedExecutionLevel element "
        "with a level attribute";
    return false;
  }
  manifest.assign(text.begin(), text.end());
  return true;
}

}  // namespace brand
