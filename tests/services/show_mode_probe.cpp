// Started by the process tests: reports how it was asked to show its window
// and the directory it started in. With an event name it first waits until
// that event is set, so a test can tell whether its starter waited for it.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2) {
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
    if (!go || WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) return 3;
  }
  STARTUPINFOA startup = {};
  GetStartupInfoA(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  // Written aside and renamed, so a reader never sees half a report.
  const std::string part = std::string(argv[1]) + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return 4;
  std::fprintf(f, "%d\n%s", show, dir);
  std::fclose(f);
  return MoveFileA(part.c_str(), argv[1]) ? 0 : 5;
}
