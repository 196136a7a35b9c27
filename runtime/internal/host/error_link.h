// error_link: what the host gives the core at start: the error box and the program end of
// run-time errors, and the way DLL calls reach the GUI thread.
#pragma once

void p_install_error_link();
void p_install_dll_link();
