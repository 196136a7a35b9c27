// errors: placeholder for the run-time error module (numbered errors, errorlevel policy).
// Replaced by the full module; until then an error only prints its number and detail.
#include <cstdio>

void p_error(int number, const char* detail) {
  std::fprintf(stderr, "run-time error %d: %s\n", number, detail ? detail : "");
}
