// What the exit routine starts: the agent when its file exists, and the folder-removal program
// once per unpack folder, firmware folders first, with Windows separators.
#include <gtest/gtest.h>

#include "exit_programs.h"

namespace {

// One input to the exit routine and the starts expected from it, each a program with its
// arguments, compared in order.
struct ExitCase {
    const char* name;
    bool agentExists;
    UnpackFolders folders;
    std::vector<std::pair<QString, QStringList>> starts;
};

// This path and the removal program's follow from the user folder and tool folder passed in the
// test below, so they must change together.
const QString kAgent = QStringLiteral("C:/Users/me/AppData/Local/Velmo/pellwick.exe");
const QString kRemoval = QStringLiteral("E:/tool/purgix.exe");
const QString kArgument = QStringLiteral("ManualProtection");

// The folder is one argument of its own, so "a b" in a path needs no quotes.
QStringList removing(const char* folder) {
    return {kArgument, QLatin1String(folder)};
}

TEST(ExitProgramsTest, StartsTheAgentAndOneRemovalPerFolderInOrder) {
    // Folders are given by position. With all five set, the second, fourth and fifth are removed
    // first, then the first and third; empty ones produce no start. Mixed separators as in
    // "C:\T/rfw" come out as backslashes throughout.
    const ExitCase cases[] = {
        {"nothing unpacked, no agent", false, {}, {}},
        {"nothing unpacked", true, {}, {{kAgent, {}}}},
        {"every folder",
         true,
         {QStringLiteral("C:/Temp/a b/zra"), QStringLiteral("C:/Temp/zfw"),
          QStringLiteral("C:/Temp/run"), QStringLiteral("C:/Temp/rfw"),
          QStringLiteral("C:/Temp/one")},
         {{kAgent, {}},
          {kRemoval, removing("C:\\Temp\\zfw")},
          {kRemoval, removing("C:\\Temp\\rfw")},
          {kRemoval, removing("C:\\Temp\\one")},
          {kRemoval, removing("C:\\Temp\\a b\\zra")},
          {kRemoval, removing("C:\\Temp\\run")}}},
        {"run package only",
         false,
         {{}, {}, QStringLiteral("C:/T/run"), QStringLiteral("C:\\T/rfw"), {}},
         {{kRemoval, removing("C:\\T\\rfw")}, {kRemoval, removing("C:\\T\\run")}}},
    };
    for (const ExitCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QList<ExitProgramStart> starts =
            exitProgramStarts(test.agentExists, QStringLiteral("C:/Users/me"),
                              QStringLiteral("E:/tool"), test.folders);
        // Stops on a different length, because the loop indexes the expected starts by the
        // positions of the actual ones.
        ASSERT_EQ(starts.size(), static_cast<qsizetype>(test.starts.size()));
        for (qsizetype index = 0; index < starts.size(); ++index) {
            EXPECT_EQ(starts[index].program, test.starts[static_cast<size_t>(index)].first);
            EXPECT_EQ(starts[index].arguments, test.starts[static_cast<size_t>(index)].second);
        }
    }
}

}  // namespace
