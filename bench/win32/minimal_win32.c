/* The baseline of bench/win32/windows_start.sh: the smallest
   GUI-subsystem program that ends the way the reader ends without a
   WebView2 runtime (a line on standard error, exit code 101). */
#include <stdio.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)command_line;
  (void)show;
  fputs("Failed to setup app: baseline\n", stderr);
  return 101;
}
