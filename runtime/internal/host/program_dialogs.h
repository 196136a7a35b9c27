// program_dialogs: the procedures of the runtime's three modal dialogs (input box, edit-text
// dialog, list-choose dialog), run by the GUI thread with the request record as the init
// parameter. Texts the dialogs return are new std::malloc buffers that replace the record's text
// field; the issuer frees them with std::free. Internal to runtime/host.
#pragma once
#include <windows.h>

// Template "INPUT": static 100 the prompt, edit 101 the text; record p_input_request.
INT_PTR CALLBACK p_input_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Templates "EDITBOX1"/"EDITBOX2": edit 101 filled from the string list; OK stores its lines in
// the string list; 102, 103, 104 copy, cut, paste. Record p_editbox_request.
INT_PTR CALLBACK p_editbox_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Templates "LISTBOX1".."LISTBOX8": list box 101 shows the string list; OK (or a double click)
// chooses the selected item ("" when none). Record p_listbox_request.
INT_PTR CALLBACK p_listbox_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
