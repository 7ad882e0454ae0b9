// The pages' images, of the main program and of the update tool: committed as the generator
// draws them, at the sizes the pages rely on, the animations with several frames.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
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

// Every frame of an image file, as premultiplied ARGB pixels.
std::vector<QImage> framesOf(const QString& path) {
    QImageReader reader(path);
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return frames;
}

// How many levels of 255 a channel of a drawn pixel may lie from the committed one. Qt's raster
// engine blends with integer approximations of a division by 255 that round differently in its
// plain code and in each of its SIMD paths (which it picks by the processor): an antialiased
// pixel, blended two or three times on its way, comes out a level or two apart. Premultiplied
// pixels are compared, so that un-premultiplying a nearly transparent pixel cannot magnify such a
// difference; a pixel drawn wrongly lies tens of levels off.
constexpr int kLevelsApart = 2;

// Empty when the drawn frames match the committed ones: as many frames, of the same sizes, and
// no channel of any pixel more than kLevelsApart off. Otherwise says where they differ.
std::string differenceBetween(const std::vector<QImage>& drawn,
                              const std::vector<QImage>& committed) {
    if (drawn.size() != committed.size()) {
        return "drawn " + std::to_string(drawn.size()) + " frames, committed " +
               std::to_string(committed.size());
    }
    for (size_t frame = 0; frame < drawn.size(); ++frame) {
        const QImage& a = drawn[frame];
        const QImage& b = committed[frame];
        if (a.size() != b.size()) {
            return "frame " + std::to_string(frame) + " has another size";
        }
        int pixelsOff = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* drawnLine = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* committedLine = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = drawnLine[x];
                const QRgb q = committedLine[x];
                const int apart =
                    std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                pixelsOff += apart > kLevelsApart ? 1 : 0;
            }
        }
        if (pixelsOff > 0) {
            return "frame " + std::to_string(frame) + ": " + std::to_string(pixelsOff) +
                   " pixels more than " + std::to_string(kLevelsApart) + " levels off";
        }
    }
    return {};
}

// Each frame with every channel of every pixel moved by `levels` (down where it would pass 255),
// as a drawing on another processor may come out.
std::vector<QImage> movedBy(const std::vector<QImage>& frames, int levels) {
    std::vector<QImage> moved;
    for (const QImage& frame : frames) {
        QImage straight = frame.convertToFormat(QImage::Format_ARGB32);
        const auto move = [levels](int channel) {
            return channel + levels <= 255 ? channel + levels : channel - levels;
        };
        for (int y = 0; y < straight.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                line[x] = qRgba(move(qRed(line[x])), move(qGreen(line[x])), move(qBlue(line[x])),
                                move(qAlpha(line[x])));
            }
        }
        moved.push_back(straight.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return moved;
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
        EXPECT_EQ(differenceBetween(framesOf(QDir(drawn.path()).filePath(image.name)), frames), "");
    }
}

// The check above lets through what another processor's rounding does to a drawing, and nothing
// that is drawn wrongly.
TEST(PageImagesTest, DrawingsAreAlikeWithinTheRoundingOfTheProcessor) {
    kestro::test::ensureQtApplication();
    const QDir committed(QStringLiteral(TARPEX_IMAGES_FOLDER));
    for (const char* name : {"kestro-icons.png", "searchToConnect.gif", "check-box-2-select.png",
                             "Multi-Setting-Lock.png"}) {
        SCOPED_TRACE(name);
        const std::vector<QImage> frames = framesOf(committed.filePath(name));
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(differenceBetween(movedBy(frames, 1), frames), "");

        std::vector<QImage> onePixelOff = frames;
        QImage& last = onePixelOff.back();
        const QPoint middle(last.width() / 2, last.height() / 2);
        const QRgb pixel = last.pixel(middle);
        const int green = qGreen(pixel) >= 32 ? qGreen(pixel) - 32 : qGreen(pixel) + 32;
        // Premultiplied: no channel above the alpha.
        last.setPixel(middle,
                      qRgba(qRed(pixel), green, qBlue(pixel), std::max(qAlpha(pixel), green)));
        EXPECT_NE(differenceBetween(onePixelOff, frames), "");

        std::vector<QImage> frameMissing = frames;
        frameMissing.pop_back();
        EXPECT_NE(differenceBetween(frameMissing, frames), "");
        std::vector<QImage> otherSize = frames;
        otherSize.front() =
            otherSize.front().copy(0, 0, otherSize.front().width() - 1, otherSize.front().height());
        EXPECT_NE(differenceBetween(otherSize, frames), "");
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
