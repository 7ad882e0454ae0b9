/*
 * Wraps Qt's message handler so that messages of the program's own logging categories print as
 * uncategorised ones. Other messages pass through unchanged to the handler that was replaced.
 */
#include "core/program_log_format.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <cstring>

namespace {

constexpr char kOwnCategoryPrefix[] = "kestro.";
// The name the default handler leaves out of its "%{if-category}" part.
constexpr char kUncategorised[] = "default";

// Null until the wrapper is installed, so it also marks a repeated installation.
QtMessageHandler defaultHandler = nullptr;

bool isOwnCategory(const char* category) {
    return category != nullptr &&
           std::strncmp(category, kOwnCategoryPrefix, sizeof kOwnCategoryPrefix - 1) == 0;
}

void printBare(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!isOwnCategory(context.category)) {
        defaultHandler(type, context, message);
        return;
    }
    // A new context is built because only the category may change; file, line and function still
    // reach the handler.
    const QMessageLogContext uncategorised(context.file, context.line, context.function,
                                           kUncategorised);
    defaultHandler(type, uncategorised, message);
}

}  // namespace

// A message pattern set in the environment wins: the wrapper then stays out.
void installProgramLogFormat() {
    if (defaultHandler != nullptr || qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN")) {
        return;
    }
    defaultHandler = qInstallMessageHandler(printBare);
}
