/* A harmless target for the hyperlink control's "open": it leaves a file
 * named after itself with ".opened" appended, so a test can tell that the
 * link was opened. It is a windowed program, so that no console window opens
 * for it and takes the focus from the window under test. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  char path[MAX_PATH + 8];
  DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return 1;
  }
  lstrcatA(path, ".opened");
  FILE* marker = fopen(path, "w");
  if (marker == NULL) {
    return 1;
  }
  return fclose(marker) == 0 ? 0 : 1;
}
