// params: the command line split into parameters (blanks separate, a double-quoted token is
// kept whole), the parameter list, and parameter n / the program's full path for the program.
#pragma once
#include <cstdint>

#include "core/values.h"

// The list of tokens in command-line order; the program's own token comes first.
struct p_param_node {
  p_param_node* newer;  // next token to the right
  p_param_node* older;  // next token to the left
  p_string* text;       // owned
};
struct p_param_list {
  p_param_node* oldest;
  p_param_node* newest;
  int32_t count;
};
const p_param_list& p_params();

// Number of parameters after the program's own token; -1 until the command line is read.
int32_t p_command_param_count();

// Splits a command line into tokens without changing it: tokens are separated by blanks (the
// character 0x20 only); a token that starts with a double quote runs to the next double quote
// (or to the end) and may be empty; a quote inside an unquoted token belongs to it; a quoted
// token followed directly by more characters ends at its quote and the rest starts the next
// token. emit receives each token's first byte and length.
using p_param_emit_fn = void (*)(const char* token, int32_t length, void* context);
void p_split_command_line(const char* line, p_param_emit_fn emit, void* context);

// Runtime start: empties the list, sets the count to -1, and appends every token of the command
// line (a private split: the text is not changed). Null reads GetCommandLineA.
void p_params_read(const char* command_line = nullptr);
// Runtime stop: frees every token and node; the count goes back to -1.
void p_params_free();

// Parameter n: 0 the program's full path (never an error, also before the command line was
// read); 1 .. count the tokens after the program's own; n above the count raises run-time
// error 208 and gives ""; a negative n gives "".
p_string p_command_param(int32_t n);

// The program's full path (GetModuleFileNameA expanded by GetFullPathNameA). Raises nothing:
// the error module's log line reads it.
p_string p_program_full_path();
