// The hostile-archive table through the update tool's unpacking: whatever an archive holds,
// nothing lands outside the folder it is unpacked into and no link is made there; the archives
// every program must refuse are refused.
#include <gtest/gtest.h>

#include <QString>

#include "core/platform_paths.h"
#include "kestro_test/hostile_archives.h"
#include "kestro_test/temporary_machine.h"
#include "package_unpack.h"
#include "system_util.h"

namespace kestro::test {
namespace {

namespace fs = std::filesystem;

class MendorHostileArchiveTest : public testing::TestWithParam<HostileArchive> {
  protected:
    TemporaryMachine machine_;
};

TEST_P(MendorHostileArchiveTest, WritesAndLinksNothingOutside) {
    machine_.builder().systemFreeBytes(kHostileFreeBytes).save();
    const fs::path root = machine_.builder().machine().tempFolder();
    const fs::path destination = root / "VelmoKestroD-unpacked";
    fs::create_directories(destination);
    fs::create_directories(root / "outside-folder");
    const fs::path archive = root / "KestroUpgradeZra.zip";
    writeZip(archive, GetParam().entries(root / "outside"));
    if (GetParam().damage) {
        GetParam().damage(archive);
    }

    // The folders as the tool names them, on the machine's system drive.
    const QString temporary = CSystemUtil::getInstance()->getTempPath();
    ASSERT_EQ(platformPath(temporary).toStdString(), root.string());
    const QString toolArchive = temporary + QStringLiteral("/KestroUpgradeZra.zip");
    const int result = do_extractTargerFolder(
        toolArchive, temporary + QStringLiteral("/VelmoKestroD-unpacked/"), QString(), nullptr);

    if (GetParam().refusal == Refusal::ByEveryProgram || GetParam().refusal == Refusal::OnWindows) {
        EXPECT_NE(result, 0);
    } else if (GetParam().refusal == Refusal::Never ||
               GetParam().refusal == Refusal::WhenPathsAreShort) {
        EXPECT_EQ(result, 0);
    }
    // The update thread looks for a package's folder before it sends the package on: the
    // folder of the lone file is found exactly when its name can be read whole.
    if (!GetParam().loneFile.empty()) {
        const std::string& file = GetParam().loneFile;
        EXPECT_EQ(zipHasEntryWithPrefix(toolArchive,
                                        QString::fromStdString(file.substr(0, file.find('/') + 1))),
                  result == 0);
        EXPECT_EQ(filesIn(destination),
                  result == 0 ? std::vector<fs::path>{destination / GetParam().loneFile}
                              : std::vector<fs::path>{});
    }
    EXPECT_EQ(escapedFiles({root}, destination), std::vector<fs::path>{});
    EXPECT_EQ(linksIn(destination), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(Archives, MendorHostileArchiveTest, testing::ValuesIn(hostileArchives()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestro::test
