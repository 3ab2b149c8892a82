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
 * minute, 2 otherwise.
 *
 * The host with a console runs on a desktop of its own, as the dialog driver
 * does: the prefix's default desktop may have been made by a process
 * without an X display, and the console's window could not be made there.
 * It starts itself again on that desktop, with "inner" before OUT. */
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

/* Runs this program again with "inner" in front of its arguments, on a
 * desktop of its own; its exit code. */
static int runOnOwnDesktop(char** argv) {
  /* A name of its own: a desktop stays tied to the display it was made on. */
  char name[64];
  char fullName[80];
  snprintf(name, sizeof name, "LauncherConsoleTests%lu", GetCurrentProcessId());
  snprintf(fullName, sizeof fullName, "WinSta0\\%s", name);
  const HDESK desktop = CreateDesktopA(name, NULL, NULL, 0, GENERIC_ALL, NULL);
  if (desktop == NULL) {
    fprintf(stderr, "no desktop: %lu\n", GetLastError());
    return 2;
  }
  char self[MAX_PATH];
  char commandLine[32768];
  GetModuleFileNameA(NULL, self, sizeof self);
  snprintf(commandLine, sizeof commandLine, "\"%s\" inner \"%s\" \"%s\" \"%s\"", self, argv[1], argv[2],
           argv[3]);
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.lpDesktop = fullName;
  PROCESS_INFORMATION started;
  if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started)) {
    fprintf(stderr, "cannot start again: %lu\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 2;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  CloseDesktop(desktop);
  return (int)code;
}

int main(int argc, char** argv) {
  const int inner = argc == 5 && strcmp(argv[1], "inner") == 0;
  if (inner) {
    ++argv;
    --argc;
  }
  if (argc != 4) {
    fprintf(stderr, "usage: console_host OUT with-console|without-console COMMAND_LINE\n");
    return 2;
  }
  const int withConsole = strcmp(argv[2], "with-console") == 0;
  if (withConsole && !inner) {
    return runOnOwnDesktop(argv);
  }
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
