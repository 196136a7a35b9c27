// tokenizer: p_strtok over a 256-entry delimiter set and the one saved position.
#include "core/tokenizer.h"

namespace {
// One scan position shared by every caller. A nested scan saves it with p_strtok_position and puts
// it back with p_strtok_restore.
char* saved_position = nullptr;
}  // namespace

char* p_strtok(char* text, const char* delimiters) {
  // NUL counts as a delimiter, so the token loop stops at the end of the text without a separate
  // check.
  bool delimiter[256] = {};
  delimiter[0] = true;
  for (const unsigned char* d = reinterpret_cast<const unsigned char*>(delimiters); d && *d; ++d) delimiter[*d] = true;

  char* p = text ? text : saved_position;
  if (!p) return nullptr;
  while (*p && delimiter[static_cast<unsigned char>(*p)]) ++p;
  if (!*p) {
    saved_position = p;
    return nullptr;
  }
  char* token = p;
  while (!delimiter[static_cast<unsigned char>(*p)]) ++p;
  // After a real delimiter, the scan resumes one byte later. At the end of the text it stays on
  // the NUL, so the next call returns null.
  if (*p) {
    *p = 0;
    saved_position = p + 1;
  } else {
    saved_position = p;
  }
  return token;
}

char* p_strtok_position() { return saved_position; }
void p_strtok_restore(char* position) { saved_position = position; }
