// Clean-up of serial number texts read from devices, shared by both lookups.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// ASCII a-z among the first `len` bytes become A-Z; returns `len`.
int lower_to_upper(char* s, int len);

// Inner runs of blanks (starting at index 1 or later) become runs of '_' of the same length; a
// run of blanks that reaches the end cuts the text at its first blank. A blank at index 0 stays.
// Returns the length of the resulting text.
int process_str(char* s, int len);

#ifdef __cplusplus
}
#endif
