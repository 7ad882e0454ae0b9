/*
 * Normalizes serial number text in place, turning ASCII letters to upper case and replacing or
 * cutting blanks.
 */
#include "vornik/serial_cleanup.h"

#include <cstring>

extern "C" int lower_to_upper(char* s, int len) {
    for (int i = 0; i < len; ++i) {
        if (s[i] >= 'a' && s[i] <= 'z') {
            s[i] = static_cast<char>(s[i] - 'a' + 'A');
        }
    }
    return len;
}

extern "C" int process_str(char* s, int len) {
    // The scan starts at the second character, so a leading blank stays: " A 1 " becomes " A_1"
    // and 4 is returned.
    int i = 1;
    while (i < len && s[i] != '\0') {
        if (s[i] != ' ') {
            ++i;
            continue;
        }
        int runEnd = i;
        while (runEnd < len && s[runEnd] == ' ') {
            ++runEnd;
        }
        if (runEnd >= len || s[runEnd] == '\0') {
            s[i] = '\0';  // trailing blanks are cut at the first one
            return i;
        }
        std::memset(s + i, '_', static_cast<size_t>(runEnd - i));
        i = runEnd;
    }
    return len < 1 ? 0 : static_cast<int>(strnlen(s, static_cast<size_t>(len)));
}
