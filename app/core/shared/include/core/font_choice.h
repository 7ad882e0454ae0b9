// The font family of the pages' style sheets.
#pragma once

#include <QString>
#include <QStringList>

// The first of "Myriad Pro", "Helvetica Neue", "Helvetica", "Arial" and "sans-serif" that is
// among the installed families (exact, case-sensitive names); "Arial" when none is.
QString bestFontFamily(const QStringList& installedFamilies);
