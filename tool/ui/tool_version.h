// The update tool's own version, shown on its logo and in its about panel.
#pragma once

#include <QString>

inline constexpr int kToolVersion[4] = {4, 0, 0, 49304};

// "4.0.0.49304".
inline QString toolVersionText() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(kToolVersion[0])
        .arg(kToolVersion[1])
        .arg(kToolVersion[2])
        .arg(kToolVersion[3]);
}
