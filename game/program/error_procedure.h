// error_procedure: handleError, the game's error procedure (what the runtime calls for a
// silenced failure while the system variable "onerror" is set).
#pragma once

#include "runtime.h"

// Shows the last failure (the registry warning 305 excepted) in a box with OK and Cancel: OK
// ends the program at once with the exit code of a run-time error, Cancel goes on with every
// later failure silent ("ErrorLevel" -1). result gets the integer 0; takes no frame.
p_variant* handleError(p_variant* result);

// Makes handleError the procedure the runtime calls for a silenced failure while "onerror" is
// set. The main program does this first, before any step of its start-up can fail.
void installErrorProcedure();
