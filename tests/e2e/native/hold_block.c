/* Holds a single-instance block made up by a test, as a broken or ended
 * first instance could leave it:
 *   hold_block NAME SIZE LISTENER_ID OWNER_ID UNTIL_FILE
 * creates the mapping NAME of SIZE bytes, writes the two ids into its header
 * when it is large enough ("self" for its own thread or process), prints "held", and keeps the
 * mapping until the file UNTIL_FILE appears (30 seconds at most). A SIZE of "mutex" makes NAME a
 * mutex instead, as another program may hold the name as an object of another kind; "turn" makes
 * it a mutex that this program owns, as a second start that holds its turn and never uses it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: hold_block NAME SIZE LISTENER_ID OWNER_ID UNTIL_FILE\n");
    return 2;
  }
  const int owned = strcmp(argv[2], "turn") == 0;
  const int asMutex = owned || strcmp(argv[2], "mutex") == 0;
  const DWORD size = asMutex ? 0 : (DWORD)strtoul(argv[2], NULL, 0);
  HANDLE mapping =
      asMutex ? CreateMutexA(NULL, owned, argv[1])
              : CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, size, argv[1]);
  if (mapping == NULL) {
    fprintf(stderr, "hold_block: CreateFileMappingA failed: %lu\n", GetLastError());
    return 1;
  }
  if (size >= 8) {
    DWORD* header = (DWORD*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 8);
    if (header == NULL) {
      return 1;
    }
    header[0] =
        strcmp(argv[3], "self") == 0 ? GetCurrentThreadId() : (DWORD)strtoul(argv[3], NULL, 0);
    header[1] =
        strcmp(argv[4], "self") == 0 ? GetCurrentProcessId() : (DWORD)strtoul(argv[4], NULL, 0);
    UnmapViewOfFile(header);
  }
  printf("held\n");
  fflush(stdout);
  for (int waited = 0; waited < 3000 && GetFileAttributesA(argv[5]) == INVALID_FILE_ATTRIBUTES;
       ++waited) {
    Sleep(10);
  }
  CloseHandle(mapping);
  return 0;
}
