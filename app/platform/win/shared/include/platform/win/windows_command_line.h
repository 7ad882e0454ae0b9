// Windows command lines built from argument lists. A Windows program receives one command text
// and its C runtime splits it into arguments again; the text is built here so that the split
// gives back exactly the arguments that were meant, blanks, tabs, quotes and backslashes
// included.
#pragma once

#include <QString>
#include <QStringList>

// The command line that starts `program` with `arguments`. The program path is quoted when it
// holds a blank or a tab; each argument is quoted when it is empty or holds a blank, a tab or a
// double quote, with quotes and the backslashes before them escaped as the C runtime reads them.
QString windowsCommandLine(const QString& program, const QStringList& arguments);
