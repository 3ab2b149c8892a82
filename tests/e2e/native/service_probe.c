/* Looks at a service the way the service control manager sees it, for the
 * service tests under wine (whose sc command has no "interrogate" and
 * prints no process id):
 *
 *   service_probe query NAME              the status, with the process id
 *   service_probe interrogate NAME        sends the interrogate control
 *   service_probe wait NAME STATE MS      polls until the service is in
 *                                         STATE (1 stopped, 3 stop pending,
 *                                         4 running), at most MS ms
 *   service_probe stop NAME MS            sends the stop control, then
 *                                         waits as "wait NAME 1 MS" does,
 *                                         timed from the control
 *   service_probe ends PID MS             waits for a process to end
 *
 * Each prints one line: "state=4 controls=5 exit=0 specific=0 checkpoint=0
 * wait=0 pid=1234" (wait and stop add "after=MS", ends prints "ended
 * after=MS" or "running"), or "error=N" with the failing call's error code.
 * The exit code is 0 when the call worked and, for wait, stop and ends, the
 * moment came. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void printStatus(const SERVICE_STATUS_PROCESS* status) {
  printf("state=%lu controls=%lu exit=%lu specific=%lu checkpoint=%lu wait=%lu pid=%lu",
         status->dwCurrentState, status->dwControlsAccepted, status->dwWin32ExitCode,
         status->dwServiceSpecificExitCode, status->dwCheckPoint, status->dwWaitHint,
         status->dwProcessId);
}

static int fail(void) {
  printf("error=%lu\n", GetLastError());
  return 1;
}

static BOOL queryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS* status) {
  DWORD needed = 0;
  return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, (BYTE*)status, sizeof *status,
                              &needed);
}

static int waitForState(SC_HANDLE service, DWORD state, DWORD limit, ULONGLONG start) {
  SERVICE_STATUS_PROCESS status;
  for (;;) {
    if (!queryStatus(service, &status)) {
      return fail();
    }
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (status.dwCurrentState == state || elapsed > limit) {
      printStatus(&status);
      printf(" after=%llu\n", elapsed);
      return status.dwCurrentState == state ? 0 : 1;
    }
    Sleep(10);
  }
}

static int waitForProcess(DWORD pid, DWORD limit) {
  const ULONGLONG start = GetTickCount64();
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == NULL) {
    printf("ended after=0\n");
    return 0;
  }
  const DWORD result = WaitForSingleObject(process, limit);
  CloseHandle(process);
  if (result != WAIT_OBJECT_0) {
    printf("running\n");
    return 1;
  }
  printf("ended after=%llu\n", GetTickCount64() - start);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "ends") == 0) {
    return waitForProcess(strtoul(argv[2], NULL, 10), strtoul(argv[3], NULL, 10));
  }
  if (argc < 3) {
    fprintf(stderr,
            "usage: service_probe query|interrogate NAME | wait NAME STATE MS |\n"
            "       service_probe stop NAME MS | ends PID MS\n");
    return 2;
  }
  const SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_CONNECT);
  if (manager == NULL) {
    return fail();
  }
  const SC_HANDLE service =
      OpenServiceA(manager, argv[2], SERVICE_QUERY_STATUS | SERVICE_INTERROGATE | SERVICE_STOP);
  if (service == NULL) {
    return fail();
  }
  int result = 2;
  SERVICE_STATUS_PROCESS status;
  if (strcmp(argv[1], "query") == 0) {
    if (!queryStatus(service, &status)) {
      return fail();
    }
    printStatus(&status);
    printf("\n");
    result = 0;
  } else if (strcmp(argv[1], "interrogate") == 0) {
    SERVICE_STATUS reported;
    if (!ControlService(service, SERVICE_CONTROL_INTERROGATE, &reported)) {
      return fail();
    }
    memset(&status, 0, sizeof status);
    memcpy(&status, &reported, sizeof reported);
    printStatus(&status);
    printf("\n");
    result = 0;
  } else if (strcmp(argv[1], "wait") == 0 && argc == 5) {
    result = waitForState(service, strtoul(argv[3], NULL, 10), strtoul(argv[4], NULL, 10),
                          GetTickCount64());
  } else if (strcmp(argv[1], "stop") == 0 && argc == 4) {
    const ULONGLONG start = GetTickCount64();
    SERVICE_STATUS reported;
    if (!ControlService(service, SERVICE_CONTROL_STOP, &reported)) {
      return fail();
    }
    result = waitForState(service, SERVICE_STOPPED, strtoul(argv[3], NULL, 10), start);
  }
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return result;
}
