// params: the parameter list of p_string tokens (filled by the split in command_line_split.cpp),
// and the readers of parameter n and of the program's path.
#include "core/params.h"

#include <windows.h>

#include "core/errors.h"

namespace {

// Nodes are linked from oldest to newest in both directions; count is the number of tokens.
p_param_list param_list = {nullptr, nullptr, 0};
// Starts at -1, so after k tokens it is k - 1: the first token is not counted as a parameter.
int32_t param_count = -1;

constexpr DWORD kPathBuffer = 292;

// Appends at the newest end. The context argument is unused.
void push_token(const char* token, int32_t length, void*) {
  p_param_node* node = new p_param_node{nullptr, param_list.newest, new p_string(token, length)};
  if (param_list.newest) param_list.newest->newer = node;
  param_list.newest = node;
  if (!param_list.oldest) param_list.oldest = node;
  ++param_list.count;
  ++param_count;
}

}  // namespace

const p_param_list& p_params() { return param_list; }

int32_t p_command_param_count() { return param_count; }

void p_params_read(const char* command_line) {
  // The old list is freed first, so repeated reads do not accumulate tokens. A null line reads the
  // process command line.
  p_params_free();
  p_split_command_line(command_line ? command_line : GetCommandLineA(), &push_token, nullptr);
}

void p_params_free() {
  p_param_node* node = param_list.oldest;
  while (node) {
    p_param_node* next = node->newer;
    delete node->text;
    delete node;
    node = next;
  }
  param_list = {nullptr, nullptr, 0};
  param_count = -1;
}

p_string p_program_full_path() {
  char module[kPathBuffer] = {0};
  char full[kPathBuffer] = {0};
  GetModuleFileNameA(nullptr, module, kPathBuffer);
  // The last byte is forced to NUL in case the module name was cut off.
  module[kPathBuffer - 1] = 0;
  const DWORD n = GetFullPathNameA(module, kPathBuffer, full, nullptr);
  // When the full path fails or does not fit the buffer, the module name is returned as it is.
  if (n == 0 || n >= kPathBuffer) return p_string(module);
  return p_string(full);
}

p_string p_command_param(int32_t n) {
  // Parameter 0 comes first: the error raised below logs parameter 0 itself.
  if (n == 0) return p_program_full_path();
  // Checked before n < 0, so any n above the count raises 208.
  if (n > param_count) {
    p_error(208, nullptr);
    return p_string();
  }
  if (n < 0) return p_string();
  // The token at index n is returned, the first token being index 0. Example: n = 2 gives the
  // third token.
  int32_t position = 0;
  for (const p_param_node* node = param_list.oldest; node; node = node->newer, ++position)
    if (position == n) return p_string(*node->text);
  return p_string();
}
