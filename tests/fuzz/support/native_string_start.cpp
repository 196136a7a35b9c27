// native_string_start: the number fuzzer links the number and text module without the string
// built-ins, whose start (match record, "regex" switch) the readers under test never see.
#include "core/strbuiltins.h"

void p_strbuiltins_startup() {}
