// command_line_split: the split of a command line into tokens, on the caller's text. Pure code
// (no Windows header), so the fuzzers build it natively as it is.
#include "core/params.h"

void p_split_command_line(const char* line, p_param_emit_fn emit, void* context) {
  if (!line) return;
  const char* p = line;
  while (*p) {
    while (*p == ' ') ++p;
    if (*p == '"') {
      const char* start = ++p;
      while (*p && *p != '"') ++p;
      emit(start, static_cast<int32_t>(p - start), context);
      if (*p) ++p;  // the closing quote
    } else if (*p) {
      const char* start = p;
      while (*p && *p != ' ') ++p;
      emit(start, static_cast<int32_t>(p - start), context);
      if (*p) ++p;  // the blank
    }
  }
}
