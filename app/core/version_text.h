// Dotted version texts of the streaming application ("4.0.2.49428").
#pragma once

#include <QString>

// -1, 0 or +1 as `a` is older than, as new as or newer than `b`. Each part is an unsigned
// decimal number (white space around it ignored, anything else reads as 0, empty parts count).
// The parts of `b` are walked, a part missing in `a` reading as 0, and the first difference
// decides. When all are equal, `a` is newer if it has more parts: 4.0.1.0 is newer than 4.0.1,
// while 4.0.1 is as new as 4.0.1.0.
int compareVersionTexts(const QString& a, const QString& b);
