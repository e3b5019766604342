/* Opens a file through one verb of its file type, as Explorer's right-click
   menu does (ShellExecuteEx reads the command from the registry), waits for
   what it started and exits with its status.
     shell_verb.exe VERB FILE [--same-console]
   With --same-console the program started shares this one's console, so
   that its output can be read; otherwise it gets a window of its own.
   Exits with 90 when the shell could not start anything. */
#include <windows.h>
#include <shellapi.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv) {
  if (argc < 3) return 2;
  SHELLEXECUTEINFOW info;
  ZeroMemory(&info, sizeof info);
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  if (argc > 3 && wcscmp(argv[3], L"--same-console") == 0) info.fMask |= SEE_MASK_NO_CONSOLE;
  info.lpVerb = argv[1];
  info.lpFile = argv[2];
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info) || info.hProcess == NULL) return 90;
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(info.hProcess, &status);
  CloseHandle(info.hProcess);
  return (int)status;
}
