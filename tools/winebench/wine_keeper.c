/* Lives as long as the wine server of a test run. It opens the desktop, so
   Wine's desktop and service processes start here, with no pipes of a test
   attached, and stay up between test programs instead of restarting (about
   20 s with a window) for each. */
#include <windows.h>

int main(void) {
  GetDesktopWindow();
  CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
  Sleep(INFINITE);
  return 0;
}
