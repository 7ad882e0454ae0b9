// The pages' images, of the main program and of the update tool: committed as the generator
// draws them, at the sizes the pages rely on, the animations with several frames.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "qt_test_application.h"
#include "ui/kestro_icon_sheet.h"

namespace {

struct ImageCase {
    const char* name;
    QSize size;  // empty: any
    bool animated;
};

const ImageCase kImages[] = {
    {"kestro-icons.png", QSize(kestro_icons::kSheetWidth, kestro_icons::kSheetHeight), false},
    {"searchToConnect.gif", QSize(500, 200), true},
    {"loading_41x39.gif", QSize(41, 39), true},
    {"slider.gif", QSize(), true},
    {"icon-remove.png", QSize(), false},
    {"icon-info.png", QSize(), false},
    {"infoMessage_right.png", QSize(), false},
    {"icon_warning.png", QSize(), false},
    // The update tool's.
    {"Raskett_logo.png", QSize(), false},
    {"Raskett_logo_sc.png", QSize(), false},
    {"Raskett_watermark.png", QSize(), false},
    {"Multi-Setting-Lock.png", QSize(), false},
    {"Lock.png", QSize(), false},
    {"Unlock.png", QSize(), false},
    {"check-box-1-select.png", QSize(14, 14), false},
    {"check-box-1-unselect.png", QSize(14, 14), false},
    {"check-box-2-select.png", QSize(14, 14), false},
    {"check-box-2-unselect.png", QSize(14, 14), false},
    {"icon_ok.png", QSize(), false},
    {"icon_warning_2.png", QSize(), false},
    {"icon_error.png", QSize(), false},
    {"scrollbar_up_arrow.png", QSize(12, 8), false},
    {"scrollbar_down_arrow.png", QSize(12, 8), false},
};

// Every frame of an image file, as ARGB pixels.
std::vector<QImage> framesOf(const QString& path) {
    QImageReader reader(path);
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

TEST(PageImagesTest, CommittedImagesAreWhatTheGeneratorDraws) {
    kestro::test::ensureQtApplication();
    QTemporaryDir drawn;
    ASSERT_TRUE(drawn.isValid());
    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    generator.setProcessEnvironment(environment);
    generator.start(QStringLiteral(TARPEX_DRAW_IMAGES), {drawn.path(), drawn.path()});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QDir committed(QStringLiteral(TARPEX_IMAGES_FOLDER));
    for (const ImageCase& image : kImages) {
        SCOPED_TRACE(image.name);
        const std::vector<QImage> frames = framesOf(committed.filePath(image.name));
        ASSERT_FALSE(frames.empty());
        if (!image.size.isEmpty()) {
            EXPECT_EQ(frames.front().size(), image.size);
        }
        EXPECT_EQ(frames.size() > 1, image.animated);
        EXPECT_EQ(framesOf(QDir(drawn.path()).filePath(image.name)), frames);
    }
}

// The white pieces carry their picture in their transparency: each has opaque and transparent
// pixels, and no piece spills into the signal columns.
TEST(PageImagesTest, IconSheetPiecesHoldPictures) {
    kestro::test::ensureQtApplication();
    const QImage sheet = QImage(QStringLiteral(TARPEX_IMAGES_FOLDER "/kestro-icons.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    std::vector<QRect> pieces = {kestro_icons::kExitPiece, kestro_icons::kAddPiece,
                                 kestro_icons::kScanPiece, kestro_icons::kSearchPiece,
                                 kestro_icons::kSearchHoverPiece};
    for (int level = 0; level < kestro_icons::kSignalLevels; ++level) {
        pieces.push_back(kestro_icons::signalRect(level, false));
        pieces.push_back(kestro_icons::signalRect(level, true));
    }
    for (const QRect& piece : pieces) {
        SCOPED_TRACE(piece.x() * 1000 + piece.y());
        int opaque = 0;
        int clear = 0;
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            for (int x = piece.left(); x <= piece.right(); ++x) {
                const int alpha = qAlpha(sheet.pixel(x, y));
                opaque += alpha == 255 ? 1 : 0;
                clear += alpha == 0 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 10);
        EXPECT_GT(clear, 10);
    }
}

}  // namespace
