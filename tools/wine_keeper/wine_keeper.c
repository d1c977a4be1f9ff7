/* Lives as long as the wine server of a test run. It opens the desktop, so
   Wine's desktop and service processes start here, with no pipes of a test
   attached, and stay up between test programs instead of restarting (about
   20 s with a window) for each. Once they are up it creates the file named
   by its argument, if any, for cmake/wine-run.sh to wait on. */
#include <windows.h>

int main(int argc, char** argv) {
  GetDesktopWindow();
  CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
  if (argc > 1) {
    HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  }
  Sleep(INFINITE);
  return 0;
}
