// box_closer: finds a message box (a "#32770" dialog) by its caption, in any process of the
// Wine session, reads its text and presses one of its buttons. Test helper.
#pragma once
#include <windows.h>

#include <string>

// Waits up to timeout_ms for the box; presses `button` (IDOK, IDCANCEL, ...). Returns false when
// no box with that caption appeared. text (optional) receives the box's message text and
// owner_thread (optional) the id of the thread that runs the box.
bool p_test_close_box(const char* caption, int button, DWORD timeout_ms, std::string* text = nullptr,
                      DWORD* owner_thread = nullptr);
