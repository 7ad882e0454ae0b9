// The programs' log lines after installProgramLogFormat: the messages of our categories print as
// bare as uncategorised ones, while other categories (Qt's own) keep their name in front.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QtGlobal>

#include "core/program_log_format.h"
#include "core/shared_log_categories.h"
#include "core/tarpex_log_categories.h"

namespace {

Q_LOGGING_CATEGORY(foreignLog, "qt.kestrotest.foreign")

TEST(ProgramLogFormat, PrintsOurCategoriesBareAndKeepsOtherNames) {
    // No pattern of the user's: the program's own format applies.
    qunsetenv("QT_MESSAGE_PATTERN");
    installProgramLogFormat();
    // Installing twice must not make the handler call itself.
    installProgramLogFormat();

    testing::internal::CaptureStderr();
    qCDebug(tarpexUpdateLog, "==== %s : %d >>>>>>>>", "run", 48);
    qCWarning(tarpexUiLog) << "eventFilter - QEvent::Close - ignore";
    qCDebug(settingsDatabaseLog, "removeUsbDb : remove db");
    qCWarning(foreignLog, "not ours");
    qDebug("uncategorised");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "==== run : 48 >>>>>>>>\n"
              "eventFilter - QEvent::Close - ignore\n"
              "removeUsbDb : remove db\n"
              "qt.kestrotest.foreign: not ours\n"
              "uncategorised\n");
}

}  // namespace
