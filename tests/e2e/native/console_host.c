/* Starts a program the way a shell in a console window starts a windowed
 * program, for the tests of the windowed launcher under wine:
 *
 *   console_host OUT with-console|without-console COMMAND_LINE
 *
 * with-console: the host makes a console of its own and starts COMMAND_LINE
 * with no standard handles, as a windowed program started from a console
 * gets none it could use; once the program has ended, the host writes the
 * console's text to the file OUT, one line per row without the blanks at
 * its end, in UTF-8. without-console: the host has no console at all, as
 * Explorer has none. Either way OUT ends with "exit: N", the program's exit
 * code. The host's own exit code is 0 when the program ended within a
 * minute, 2 otherwise. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static void writeConsoleText(FILE* out) {
  const HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
    fprintf(out, "no console buffer\n");
    return;
  }
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    WCHAR cells[1024];
    char line[4096];
    DWORD read = 0;
    const COORD at = {0, row};
    const DWORD width = (DWORD)info.dwSize.X < 1024 ? (DWORD)info.dwSize.X : 1024;
    ReadConsoleOutputCharacterW(screen, cells, width, at, &read);
    while (read > 0 && cells[read - 1] == L' ') {
      --read;
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, cells, (int)read, line, (int)sizeof line, NULL, NULL);
    fprintf(out, "%.*s\n", length, line);
  }
  CloseHandle(screen);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: console_host OUT with-console|without-console COMMAND_LINE\n");
    return 2;
  }
  const int withConsole = strcmp(argv[2], "with-console") == 0;
  FreeConsole();
  if (withConsole && !AllocConsole()) {
    fprintf(stderr, "no console: %lu\n", GetLastError());
    return 2;
  }
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION started;
  if (!CreateProcessA(NULL, argv[3], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started)) {
    fprintf(stderr, "cannot start: %lu\n", GetLastError());
    return 2;
  }
  const int ended = WaitForSingleObject(started.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  if (!ended) {
    TerminateProcess(started.hProcess, 1);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  FILE* out = fopen(argv[1], "wb");
  if (out == NULL) {
    return 2;
  }
  if (withConsole) {
    writeConsoleText(out);
  }
  fprintf(out, "exit: %lu\n", code);
  fclose(out);
  return ended ? 0 : 2;
}
