#include "platform/win/windows_command_line.h"

namespace {

bool needsQuotes(const QString& text, bool quoteMayStandInside) {
    if (text.isEmpty()) {
        return true;
    }
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
            (quoteMayStandInside && c == QLatin1Char('"'))) {
            return true;
        }
    }
    return false;
}

// One argument as the C runtime reads it back: inside quotes, 2n backslashes before a quote
// stand for n backslashes and 2n+1 for n backslashes and a literal quote; backslashes elsewhere
// stand for themselves.
QString quotedArgument(const QString& argument) {
    if (!needsQuotes(argument, true)) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\')) + c;
        } else {
            quoted += QString(backslashes, QLatin1Char('\\')) + c;
        }
        backslashes = 0;
    }
    // Backslashes before the closing quote are doubled so that the quote still closes.
    quoted += QString(backslashes * 2, QLatin1Char('\\')) + QLatin1Char('"');
    return quoted;
}

}  // namespace

QString windowsCommandLine(const QString& program, const QStringList& arguments) {
    // The program name ends at the next quote when it starts with one; it takes no escapes.
    QString line =
        needsQuotes(program, false) ? QLatin1Char('"') + program + QLatin1Char('"') : program;
    for (const QString& argument : arguments) {
        line += QLatin1Char(' ') + quotedArgument(argument);
    }
    return line;
}
