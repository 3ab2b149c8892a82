// VM options written as for the java command: the text of an @argument
// file and of JDK_JAVA_OPTIONS cut into options by that command's rules,
// and the options that take their value as the next word ("--add-opens X",
// "-p X") turned into the one-word form the VM itself understands.
//
//   std::vector<std::string> options = splitArgumentFile("--add-opens \"a/b=c\"\n");
//   joinSpacedOptions(options, 0);  // {"--add-opens=a/b=c"}
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace launcher {

// The options of an argument file, as the java command of Java 9 and later
// reads them: words separated by blanks and line ends; single or double
// quotes keep blanks in a word and end at the line's end; inside quotes a
// backslash escapes the next character (\n, \r, \t and \f stand for those
// controls) or, at the end of a line, joins the next line without its
// leading blanks; a # starts a comment up to the line's end, and when it
// stands inside a word it takes the part of the word read so far with it,
// as that command does.
std::vector<std::string> splitArgumentFile(const std::string& content);

// The options of JDK_JAVA_OPTIONS, as the java command reads them: words
// separated by white space, single or double quotes keeping everything up
// to the matching quote. False when a quote is never closed.
bool splitEnvironmentOptions(const std::string& text, std::vector<std::string>& options);

// Joins each option that takes its value as the next word with that word,
// from position `from` on: "--add-opens" "X" becomes "--add-opens=X", and
// "-p" "X" becomes "--module-path=X". Such an option without a next word
// stays as it is.
void joinSpacedOptions(std::vector<std::string>& options, std::size_t from);

}  // namespace launcher
