// files: files by number (slots 1..99, binary and text reads, the status word p_ioresult) and
// the queries by name: read a block of a named file, size, existence, change directory.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "core/values.h"

// One numbered file.
struct p_file {
  p_string name;      // the assigned path
  HANDLE handle;      // binary open, 0 when none
  uint8_t text_open;  // 1 while open as a text file
  FILE* stream;       // text open, null when none
  char state;         // 0 no name, '*' named and closed, 'O' open binary, 'R' open text
};
// Slots 0..99; 0 is never used.
p_file* p_file_table();
constexpr int P_FILE_SLOTS = 100;

// The status word of the last operation:
//   0 success; 2 a text file did not open; 102 no name assigned; 103 not open as binary, or
//   (size query) missing or a directory; 104 the text stream is missing or in error;
//   122 (ERROR_INSUFFICIENT_BUFFER) a block read was cut to the destination block's size;
//   any other value: the Windows error code of a failed open, read or directory change (never
//   0 for a failure).
extern int32_t p_ioresult;

// Every operation with a file number first tests 1 <= n <= 99 and otherwise raises run-time
// error 210 and does nothing more (results: none, -1 for p_block_read, 0 for p_read_long,
// "0" for p_read_string, 1 for p_text_eof).
void p_assign_file(int32_t n, const p_string& name);
// Binary open with the access of `filemode` (0 read, 1 write, else both), no sharing, opening
// or creating the file.
void p_open_file(int32_t n);
void p_close_file(int32_t n);
// Reads count bytes to area + offset. Bytes read; -1 when not open (p_ioresult 103); 0 for
// count < 1 (p_ioresult untouched). A destination block whose size the runtime knows is never
// written past: the count is cut to it, and p_ioresult is 122 when that left file bytes unread.
int32_t p_block_read(int32_t n, void* area, int32_t offset, int32_t count);
// A little-endian 32-bit integer; 0 when nothing was read.
int32_t p_read_long(int32_t n);
// Up to count bytes (negative: 0; never more than the file still holds); embedded NULs kept.
p_string p_read_string(int32_t n, int32_t count);
// Text open ("rt": CR LF read as one newline).
void p_open_text(int32_t n);
void p_close_text(int32_t n);
// The next line without its newline (lines longer than 32,767 characters come in pieces);
// "" with p_ioresult 0 at the end.
void p_read_line(int32_t n, p_string& line);
// 1 at the end of the text (already after the last line has been read) or when it cannot be
// read, else 0.
int32_t p_text_eof(int32_t n);

// Reads count bytes from the start of the named file to area + offset; the bytes read. A file
// that does not open or read raises run-time error 300 with the name. A destination block whose
// size the runtime knows is never written past: when the file holds more than fits, run-time
// error 276 with the name is raised and only what fits is read.
int32_t p_read_named_file(const p_string& name, void* area, int32_t offset, int32_t count);
// Size in bytes (low 32 bits); -1 missing, -2 a directory (both: p_ioresult 103 and warning
// 209 with the name). The name may hold wildcards; the first match counts.
int32_t p_file_size(const p_string& name);
// 1 when a search for the name finds something that is not a directory, else 0.
int32_t p_file_exists(const p_string& name);
// Changes the process's current directory; p_ioresult 0 or the Windows error code.
void p_chdir(const p_string& path);

// Runtime start and stop of this module: filemode 2 and p_ioresult 0; release nothing (the
// module keeps no search handle or library in this program).
void p_file_state_reset();
void p_file_state_close();

// How many bytes may be written at area (from its start); -1 when the runtime does not know
// the block. Used by the reads above; exposed for tests.
int64_t p_destination_room(const void* area);
