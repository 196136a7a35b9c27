// registry: settings in INI files or in the registry through one pair of operations, addressed
// by (file or root, section, key); roots "HKEY_0".."HKEY_6", "_DW_" for 32-bit values.
#pragma once
#include <windows.h>

#include "core/values.h"

// The predefined key of a root text: every "_DW_" (upper case, as written; left to right, no
// overlaps) replaced by "_", then the first six characters compared without regard to case
// with "HKEY_0".."HKEY_6" (classes root, current user, local machine, users, performance data,
// current config, dyn data); else 0. A marker in lower case is not replaced: "hkey_dw_1" is
// no root (it still selects 32-bit values, and the registry calls then fail).
HKEY p_registry_root(p_string text);

// A value as text. where not beginning with "HKEY_" (any case) is an INI file: its value or ""
// (never a warning). In the registry: the key `section` below the root, the value named `key`;
// with "_DW_" in where a 32-bit value read as signed decimal text, else a string (REG_SZ,
// REG_EXPAND_SZ unexpanded, the first string of REG_MULTI_SZ; other types ""). A key that does
// not open or a value that cannot be read warns with 305 and gives "".
p_string p_read_profile_string(const p_string& where, const p_string& section, const p_string& key);
// Writes a value given as text. INI: warning 303 with the file name when the write fails.
// Registry: creates or opens the key (warning 305 when that fails, nothing written) and sets the
// value: with "_DW_" a REG_DWORD read from the text as a signed decimal integer (leading blanks
// and a sign allowed, reading stops at the first other character, 0 without digits, wrapping
// to 32 bits), else REG_SZ with its NUL.
void p_write_profile_string(const p_string& where, const p_string& section, const p_string& key,
                            const p_string& value);

// Runtime start step of this module: does nothing, returns 0.
int p_files_start();
