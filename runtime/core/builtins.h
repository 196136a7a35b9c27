// builtins: small services of the runtime: current directory of a drive, colour packing,
// MCI command strings, the shell's open, the screen size, abs and the float bit pattern.
#pragma once
#include <cstdint>

#include "core/values.h"

// The current directory of a drive: the upper-cased first character minus 64, so "@" (and an
// empty text) the current drive, "A".."Z" drives 1..26. A drive that does not exist gives the
// current directory. No trailing backslash except at a drive root.
p_string p_drive_dir(const p_string& drive);

// A packed colour. truecolor on: r + g*256 + b*65536 with each component above 255 taken as
// 255 (low 8 bits used); truecolor off: each above 31 taken as 31, r + g*32 + b*1024.
int32_t p_rgb(int32_t r, int32_t g, int32_t b);

// Sends an MCI command string (mciSendStringA, no callback window) and returns the reply (at
// most 255 characters; "" when MCI gives none). The low 16 bits of MCI's return code go to the
// MCI status cell.
p_string p_mci_send(const p_string& command);
int32_t p_mci_status();
// Closes the MCI devices that this thread opened through p_mci_send ("close all", sent only when
// a command went through p_mci_send since the last close), so that nothing plays on, and no
// thread of a device streams, while the process ends. The program thread calls it when the
// program ends or is closed down: a device is closed by the thread that opened it.
void p_mci_close_opened();

// ShellExecuteA with no owner window, the verb ("" selects the default action), the file, no
// parameters, no directory and the show mode. Returns the shell's result (above 32: success).
int32_t p_shell_execute(const p_string& file, const p_string& verb, int32_t show);

// The two system calls behind p_mci_send and p_shell_execute, replaceable so that a test can
// record the commands and pages and script the replies without sound or a browser. A sender
// is called like mciSendStringA without a callback window: the command, a reply buffer of
// reply_size bytes that starts empty, its result the MCI error code (0 success). An opener is
// called like ShellExecuteA without owner, parameters and directory: the verb (null for the
// default action), the file and the show mode; its result the shell's. The product never sets
// them; null puts the system calls back.
using p_mci_sender_fn = uint32_t (*)(const char* command, char* reply, uint32_t reply_size);
using p_shell_opener_fn = intptr_t (*)(const char* verb, const char* file, int32_t show);
void p_set_mci_sender(p_mci_sender_fn sender);
void p_set_shell_opener(p_shell_opener_fn opener);

// The screen size in pixels.
int32_t p_screen_width();
int32_t p_screen_height();

// x with its sign bit cleared.
double p_abs(double x);
// The bits of x converted to the nearest 32-bit float (how a float goes to a DLL function).
int32_t p_float_bits(double x);
