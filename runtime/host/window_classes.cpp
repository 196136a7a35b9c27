// window_classes: registering and unregistering the window classes "FENSTER" (the main window)
// and "DIALOG" (child windows of Create "window"); a failure ends the process with code 1.
#include <windows.h>

#include "core/errors.h"
#include "host/host_state.h"

void p_register_window_classes() {
  WNDCLASSA main = {};
  main.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNWINDOW;
  main.lpfnWndProc = p_main_wndproc;
  main.cbWndExtra = 30;
  main.hInstance = g_host.instance;
  main.hIcon = LoadIconA(g_host.instance, "VANTOR");
  main.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  main.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  main.lpszClassName = "FENSTER";
  if (!RegisterClassA(&main)) ExitProcess(P_EXIT_STARTUP_FAILURE);

  WNDCLASSA dialog = {};
  dialog.style = CS_CLASSDC;
  dialog.lpfnWndProc = p_dialog_class_wndproc;
  dialog.cbWndExtra = 30;
  dialog.hInstance = g_host.instance;
  dialog.hIcon = LoadIconA(g_host.instance, "VANTOR");
  dialog.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  dialog.lpszClassName = "DIALOG";
  if (!RegisterClassA(&dialog)) ExitProcess(P_EXIT_STARTUP_FAILURE);
}

void p_unregister_window_classes() {
  UnregisterClassA("FENSTER", g_host.instance);
  UnregisterClassA("DIALOG", g_host.instance);
}
