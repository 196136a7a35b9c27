// binding_table: every DLL function the game binds by name at start, in binding order, with the
// DLL file, the alias it is stored under and the number of 32-bit arguments it is called with.
#pragma once

namespace zelmora_dlls {

// One row. alias is "" when the function is stored under its own export name; the runtime
// lower-cases the key when it binds. arg_count is what a call passes (every argument is one
// 32-bit value); for functions the game binds but never calls it is what our DLLs take.
struct dll_binding {
  const char* dll;          // file name as the game loads it
  const char* export_name;  // undecorated export name
  const char* alias;        // "" = the export name
  int arg_count;
  bool called;              // the game calls it (the others are only bound)
};

inline constexpr dll_binding dll_bindings[] = {
    {"mouser.dll", "GetButton", "", 1, true},
    {"mouser.dll", "GetButtonAddr", "", 1, false},
    {"mouser.dll", "GetWheel", "", 0, true},
    {"mouser.dll", "GetMouseX", "", 0, false},
    {"mouser.dll", "GetMouseY", "", 0, false},
    {"mouser.dll", "GetMouseXAddr", "", 0, false},
    {"mouser.dll", "GetMouseYAddr", "", 0, false},
    {"mouser.dll", "GetAllButtons", "", 0, false},
    {"mouser.dll", "GetAllButtonsAddr", "", 0, false},
    {"mouser.dll", "GetKey", "", 1, false},
    {"mouser.dll", "GetKeyOnce", "", 1, false},
    {"mouser.dll", "SetDebugListBox", "", 1, false},
    {"mouser.dll", "GetAllKeysAddr", "", 0, true},
    // Bound a second time under the alias of its X twin; mouser.dll has no export of that name.
    {"mouser.dll", "GetMouseRotateYOneOneAddr", "GetMouseRotateXOneOneAddr", 0, false},
    {"mouser.dll", "GetMouseRotateYOneOneAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateXZeroOneAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateYZeroOneAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateXDegAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateYDegAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateXRadAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateYRadAddr", "", 0, false},
    {"mouser.dll", "GetMouseRotateXOneOne", "", 0, false},
    {"mouser.dll", "GetMouseRotateYOneOne", "", 0, false},
    {"mouser.dll", "GetMouseRotateXZeroOne", "", 0, false},
    {"mouser.dll", "GetMouseRotateYZeroOne", "", 0, false},
    {"mouser.dll", "GetMouseRotateXDeg", "", 0, false},
    {"mouser.dll", "GetMouseRotateYDeg", "", 0, false},
    {"mouser.dll", "GetMouseRotateXRad", "", 0, false},
    {"mouser.dll", "GetMouseRotateYRad", "", 0, false},
    {"mouser.dll", "GetMouseRotateXSpeed", "", 0, false},
    {"mouser.dll", "GetMouseRotateYSpeed", "", 0, false},
    {"mouser.dll", "SetMouseRotateXSpeed", "", 1, false},
    {"mouser.dll", "SetMouseRotateYSpeed", "", 1, false},
    {"mouser.dll", "SetMouseRotateXLimit", "", 1, false},
    {"mouser.dll", "SetMouseRotateYLimit", "", 1, false},
    {"ProSpeed.dll", "DSoundInit", "", 1, true},
    {"ProSpeed.dll", "DSoundDeInit", "", 0, true},
    {"ProSpeed.dll", "DSoundLoad", "", 1, true},
    {"ProSpeed.dll", "DSoundPlay", "", 2, true},
    {"ProSpeed.dll", "DSoundStop", "", 1, false},
    {"ProSpeed.dll", "DSoundUnLoad", "", 1, true},
    {"ProSpeed.dll", "DSoundGetNextBuffer", "", 1, false},
    {"ProSpeed.dll", "DSoundSetGlobalVolume", "", 1, true},
    {"ProSpeed.dll", "DSoundSetVolume", "", 2, false},
    {"ProSpeed.dll", "DSoundSetGlobalPan", "", 1, false},
    {"ProSpeed.dll", "DSoundSetPan", "", 2, false},
    {"ProSpeed.dll", "DSoundGetInterfaces", "", 0, false},
    {"ProSpeed.dll", "ImportPng", "", 4, true},
    {"user32.dll", "SetCursorPos", "", 2, true},
    {"kernel32.dll", "QueryPerformanceCounter", "", 1, true},
    {"kernel32.dll", "QueryPerformanceFrequency", "", 1, true},
    {"kernel32.dll", "Sleep", "SleepW", 1, true},
};

inline constexpr int dll_binding_count = sizeof(dll_bindings) / sizeof(dll_bindings[0]);

// Byte-wise equality of two C texts, usable in constant expressions.
constexpr bool binding_names_equal(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Argument count of an export of a DLL; -1 when the table has no such row.
constexpr int binding_arg_count(const char* dll, const char* export_name) {
  for (const dll_binding& row : dll_bindings) {
    if (binding_names_equal(row.dll, dll) && binding_names_equal(row.export_name, export_name)) {
      return row.arg_count;
    }
  }
  return -1;
}

}  // namespace zelmora_dlls
