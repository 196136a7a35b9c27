// tokenizer: p_strtok, the runtime's tokenizer, with one saved position for the whole runtime.
#pragma once

// Splits text at any byte of delimiters (the NUL byte always counts as one). A non-null text
// starts a new scan, null goes on from the saved position. Delimiters before a token are
// skipped; the delimiter after it is overwritten with NUL. Returns the token, or null when only
// delimiters are left.
char* p_strtok(char* text, const char* delimiters);

// The saved position: a scan that runs another one inside it saves it before and restores it
// after.
char* p_strtok_position();
void p_strtok_restore(char* position);
