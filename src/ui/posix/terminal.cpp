/*
 * Talks to the user through the terminal: it checks that both standard input and standard error
 * are terminals, writes text to standard error and flushes it at once, reads a line byte by byte,
 * trims the blanks around it and wraps an address in an OSC 8 hyperlink.
 */
#include "ui/posix/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace launcher::terminal {

bool canAsk() { return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1; }

bool showsEscapes() { return isatty(STDERR_FILENO) == 1; }

void write(const std::string& text) {
  (void)std::fwrite(text.data(), 1, text.size(), stderr);
  (void)std::fflush(stderr);
}

bool readLine(std::string& line) {
  line.clear();
  for (;;) {
    char byte = 0;
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    // A signal that interrupts the read retries it and does not end the line.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      // A last line without its line end still counts as a line.
      return !line.empty();
    }
    if (byte == '\n') {
      return true;
    }
    line += byte;
  }
}

std::string trimmed(const std::string& text) {
  const char* const blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return {};
  }
  // For " a b\t", first is 1 and the last non-blank is at 3, so 3 - 1 + 1 = 3 characters give "a
  // b".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string hyperlink(const std::string& address) {
  // The address is also the shown text, and a link with an empty target closes it.
  return "\033]8;;" + address + "\033\\" + address + "\033]8;;\033\\";
}

}  // namespace launcher::terminal
