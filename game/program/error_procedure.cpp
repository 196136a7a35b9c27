// error_procedure: the last failure shown as "Fehler Nr. <code> in Zeile 0" with its detail.
#include "program/error_procedure.h"

#include <string>

#include "program/game_state.h"
#include "program/procedure.h"

namespace {

constexpr int registryWarning = 305;  // raised by the settings reads; shown never
constexpr int32_t boxOkCancelStop = 0x11;
constexpr int32_t answerOk = 1;

}  // namespace

p_variant* handleError(p_variant* result) {
  p_set("ErrorLevel", value(1));
  const int code = p_last_error_code();
  if (code != registryWarning) {
    const int kind = p_last_error_kind();
    p_string text(("Fehler Nr. " + std::to_string(code) + " in Zeile 0\r\n\r\n\"").c_str());
    text.append(p_error_detail());
    text.append_cstr("\"\r\n\r\n");
    const p_string caption(("Error " + std::to_string(kind)).c_str());
    if (p_message_box(text, caption, boxOkCancelStop) == answerOk) {
      quitGame = 1;
      // Ended like the runtime ends after a fatal error: the exit code says it failed.
      p_end_program(P_EXIT_RUNTIME_ERROR);
    }
  }
  p_set("ErrorLevel", value(-1));
  p_variant_set_int(*result, 0);
  return result;
}

void installErrorProcedure() { p_set_onerror_proc(handleError); }
