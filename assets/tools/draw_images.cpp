// Draws the images of tarpex's and mendor's pages into a folder (assets/images of the source
// tree), and mendor's program icon into a second one (assets/icons):
//   draw_images <images folder> <icons folder>
// The icon sheet's pieces go to the rectangles the pages cut out; the animations are GIFs.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "gif_writer.h"
#include "ui/kestro_icon_sheet.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGreen(0x7A, 0xD4, 0x2B);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kCyan(0, 217, 227);
const QColor kBubbleGreen(0x2D, 0xA0, 0x3B);
const QColor kProgressBlue(0x8D, 0xBA, 0xDC);

// A transparent `width` x `height` image that `draw` paints on with antialiasing.
QImage drawImage(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image;
}

QPen roundPen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A Wi-Fi symbol in a 25 x 20 rectangle: a dot and three arcs; the first `lit` parts green.
void drawSignal(QPainter& painter, const QRect& rect, int lit, bool padlock) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(0, 0, rect.width(), rect.height());
    const QPointF centre(12.5, 17.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit >= 1 ? kGreen : kGrey);
    painter.drawEllipse(centre, 2.2, 2.2);
    painter.setBrush(Qt::NoBrush);
    for (int arc = 1; arc <= 3; ++arc) {
        const double radius = 2.0 + 4.6 * arc;
        painter.setPen(roundPen(lit >= arc + 1 ? kGreen : kGrey, 2.2));
        painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                        45 * 16, 90 * 16);
    }
    if (padlock) {
        painter.setPen(roundPen(kGreen, 1.3));
        painter.drawArc(QRectF(18.5, 9.5, 5, 6), 0, 180 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kGreen);
        painter.drawRoundedRect(QRectF(17.5, 12.5, 7, 6), 1, 1);
    }
    painter.restore();
}

void drawDoorWithArrow(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setPen(roundPen(kWhite, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({{14, 7}, {14, 3}, {3, 3}, {3, 22}, {14, 22}, {14, 18}}));
    painter.drawLine(QPointF(8, 12.5), QPointF(22, 12.5));
    painter.drawPolyline(QPolygonF({{18, 8.5}, {22, 12.5}, {18, 16.5}}));
    painter.restore();
}

void drawPlus(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setPen(roundPen(kWhite, 3));
    painter.drawLine(QPointF(12.5, 4), QPointF(12.5, 21));
    painter.drawLine(QPointF(4, 12.5), QPointF(21, 12.5));
    painter.restore();
}

void drawMagnifier(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.save();
    painter.translate(rect.topLeft());
    const double unit = rect.width() / 25.0;
    painter.scale(unit, unit);
    painter.setPen(roundPen(colour, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    painter.setPen(roundPen(colour, 3.2));
    painter.drawLine(QPointF(15, 15), QPointF(21.5, 21.5));
    painter.restore();
}

QImage iconSheet() {
    return drawImage(kestro_icons::kSheetWidth, kestro_icons::kSheetHeight, [](QPainter& painter) {
        for (int level = 0; level < kestro_icons::kSignalLevels; ++level) {
            drawSignal(painter, kestro_icons::signalRect(level, false), level, false);
            drawSignal(painter, kestro_icons::signalRect(level, true), level, true);
        }
        drawDoorWithArrow(painter, kestro_icons::kExitPiece);
        drawPlus(painter, kestro_icons::kAddPiece);
        drawMagnifier(painter, kestro_icons::kScanPiece, kWhite);
        drawMagnifier(painter, kestro_icons::kSearchPiece, kWhite);
        drawMagnifier(painter, kestro_icons::kSearchHoverPiece, kCyan);
    });
}

QImage closeIcon() {
    return drawImage(12, 12, [](QPainter& painter) {
        painter.setPen(roundPen(QColor(0xDD, 0xDD, 0xDD), 2));
        painter.drawLine(QPointF(2, 2), QPointF(10, 10));
        painter.drawLine(QPointF(10, 2), QPointF(2, 10));
    });
}

QImage infoIcon() {
    return drawImage(24, 24, [](QPainter& painter) {
        painter.setPen(roundPen(QColor(0xDD, 0xDD, 0xDD), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xDD, 0xDD, 0xDD));
        painter.drawEllipse(QPointF(12, 7.5), 1.5, 1.5);
        painter.drawRoundedRect(QRectF(10.8, 10.5, 2.4, 7.5), 1, 1);
    });
}

QImage bubbleArrow() {
    return drawImage(8, 14, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBubbleGreen);
        painter.drawPolygon(QPolygonF({{0, 0}, {8, 7}, {0, 14}}));
    });
}

QImage warningIcon() {
    return drawImage(48, 48, [](QPainter& painter) {
        QPainterPath triangle;
        triangle.moveTo(24, 4);
        triangle.lineTo(45, 42);
        triangle.lineTo(3, 42);
        triangle.closeSubpath();
        painter.setPen(
            QPen(QColor(0xF0, 0x9A, 0x1E), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0xF0, 0x9A, 0x1E));
        painter.drawPath(triangle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(21.5, 15, 5, 16), 2, 2);
        painter.drawEllipse(QPointF(24, 36), 2.6, 2.6);
    });
}

// `count` frames of `width` x `height`, each drawn by `draw` with its number.
std::vector<QImage> drawFrames(int count, int width, int height,
                               const std::function<void(QPainter&, int)>& draw) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(drawImage(width, height, [&](QPainter& painter) { draw(painter, i); }));
    }
    return frames;
}

// The download page's busy animation: a light segment running along a dark track.
std::vector<QImage> sliderFrames() {
    constexpr int kWidth = 220;
    constexpr int kHeight = 8;
    constexpr int kFrames = 22;
    return drawFrames(kFrames, kWidth, kHeight, [](QPainter& painter, int i) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3A, 0x3D, 0x40));
        painter.drawRect(0, 0, kWidth, kHeight);
        painter.setBrush(kProgressBlue);
        painter.drawRect(i * (kWidth + 60) / kFrames - 60, 0, 60, kHeight);
    });
}

// The connecting page's animation: the dongle sends waves towards the receiver's screen. The
// waves stay within 50 pixels above and below the dongle's middle line, so that they end above
// the page's text, which starts 60 pixels below that line.
std::vector<QImage> searchToConnectFrames() {
    constexpr double kWaveHalfHeight = 50;
    return drawFrames(12, 500, 200, [](QPainter& painter, int i) {
        // The dongle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kWhite);
        painter.drawRoundedRect(QRectF(90, 78, 44, 24), 5, 5);
        painter.setBrush(kGrey);
        painter.drawRect(QRectF(70, 83, 20, 14));
        // The receiver's screen on its stand.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(roundPen(kWhite, 4));
        painter.drawRoundedRect(QRectF(350, 50, 90, 60), 4, 4);
        painter.drawLine(QPointF(395, 110), QPointF(395, 128));
        painter.drawLine(QPointF(375, 128), QPointF(415, 128));
        // Waves travelling from the dongle, darker the farther they are.
        for (int wave = 0; wave < 4; ++wave) {
            const double travel = std::fmod(i * 15.0 + wave * 45.0, 180.0);
            const double radius = 20 + travel;
            const int shade = 255 - static_cast<int>(travel);
            painter.setPen(
                roundPen(QColor(0x7A * shade / 255, 0xD4 * shade / 255, 0x2B * shade / 255), 3));
            // Thirty degrees either side, narrower once that would leave the waves' band.
            const double halfAngle =
                std::asin(std::min(0.5, kWaveHalfHeight / radius)) * 180 / M_PI;
            painter.drawArc(QRectF(140 - radius, 90 - radius, 2 * radius, 2 * radius),
                            static_cast<int>(-halfAngle * 16),
                            static_cast<int>(2 * halfAngle * 16));
        }
    });
}

// The scan list's busy animation: eight dots with a bright one running round.
std::vector<QImage> loadingFrames() {
    constexpr int kDots = 8;
    return drawFrames(kDots, 41, 39, [](QPainter& painter, int i) {
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < kDots; ++dot) {
            const double angle = 2 * M_PI * dot / kDots;
            const int age = (i - dot + kDots) % kDots;
            const int level = 255 - age * 24;
            painter.setBrush(QColor(level, level, level));
            painter.drawEllipse(QPointF(20.5 + 14 * std::sin(angle), 19.5 - 14 * std::cos(angle)),
                                3.2, 3.2);
        }
    });
}

// ---- the update tool's images ----

const QColor kToolBlue(0x3D, 0x83, 0x8E);
const QColor kOkGreen(0x5C, 0xB8, 0x2E);
const QColor kLockRed(181, 38, 35);
const QColor kUnlockGreen(119, 216, 18);

// The tool's mark: a dongle with a rising arrow, in `colour`, inside `rect`.
void drawToolMark(QPainter& painter, const QRectF& rect, const QColor& colour) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 40.0, rect.height() / 40.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(8, 14, 24, 22), 4, 4);
    painter.drawRect(QRectF(14, 8, 12, 6));
    painter.setPen(roundPen(QColor(0x14, 0x14, 0x17), 3));
    painter.drawLine(QPointF(20, 32), QPointF(20, 19));
    painter.drawPolyline(QPolygonF({{15, 24}, {20, 19}, {25, 24}}));
    painter.restore();
}

// The logo: the mark and a band beside it in `accent`, drawn without text so that it looks the
// same whatever fonts a computer has; the program draws its version at (48, 32).
QImage toolLogo(const QColor& accent) {
    return drawImage(130, 38, [&](QPainter& painter) {
        drawToolMark(painter, QRectF(2, 2, 34, 34), kWhite);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(48, 8, 74, 10), 5, 5);
    });
}

QImage toolWatermark() {
    return drawImage(160, 160, [](QPainter& painter) {
        painter.setOpacity(0.06);
        drawToolMark(painter, QRectF(0, 0, 160, 160), kWhite);
    });
}

// A padlock in `rect`, its shackle open when `open`.
void drawPadlock(QPainter& painter, const QRectF& rect, const QColor& colour, bool open) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 16.0, rect.height() / 16.0);
    painter.setPen(roundPen(colour, 1.8));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(4.5, 8);
    shackle.lineTo(4.5, 5);
    shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
    shackle.lineTo(11.5, open ? 4.5 : 8);
    painter.drawPath(open ? shackle.translated(3, -1) : shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    painter.restore();
}

QImage padlockImage(const QColor& colour, bool open) {
    return drawImage(16, 18, [&](QPainter& painter) {
        drawPadlock(painter, QRectF(0, 1, 16, 16), colour, open);
    });
}

// The multi-lock button: two padlocks, one behind the other.
QImage multiLockImage() {
    return drawImage(26, 20, [](QPainter& painter) {
        drawPadlock(painter, QRectF(10, 0, 14, 14), kGrey, false);
        drawPadlock(painter, QRectF(2, 5, 15, 15), kWhite, false);
    });
}

// A 14 x 14 check box: a rounded square, with a tick when `checked`.
QImage checkBoxImage(const QColor& frame, const QColor& fill, bool checked) {
    return drawImage(14, 14, [&](QPainter& painter) {
        painter.setPen(QPen(frame, 1.2));
        painter.setBrush(checked ? fill : QColor(Qt::transparent));
        painter.drawRoundedRect(QRectF(1, 1, 12, 12), 2, 2);
        if (checked) {
            painter.setPen(roundPen(kWhite, 1.8));
            painter.drawPolyline(QPolygonF({{3.5, 7}, {6, 9.5}, {10.5, 4.5}}));
        }
    });
}

// A round badge of `colour` with a tick or an exclamation mark.
QImage badgeImage(const QColor& colour, bool tick) {
    return drawImage(24, 24, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(12, 12), 11, 11);
        if (tick) {
            painter.setPen(roundPen(kWhite, 2.6));
            painter.drawPolyline(QPolygonF({{6.5, 12.5}, {10.5, 16.5}, {17.5, 8}}));
        } else {
            painter.setBrush(kWhite);
            painter.drawRoundedRect(QRectF(10.8, 5.5, 2.4, 9), 1, 1);
            painter.drawEllipse(QPointF(12, 18), 1.5, 1.5);
        }
    });
}

// A 12 x 8 white triangle pointing up or down.
QImage scrollArrow(bool up) {
    return drawImage(12, 8, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kWhite);
        painter.drawPolygon(up ? QPolygonF({{6, 1}, {11, 7}, {1, 7}})
                               : QPolygonF({{1, 1}, {11, 1}, {6, 7}}));
    });
}

// The program icon: the mark on a blue rounded square.
QImage toolIcon() {
    return drawImage(64, 64, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kToolBlue);
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        drawToolMark(painter, QRectF(8, 8, 48, 48), kWhite);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_images <images folder> <icons folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString iconsFolder = QString::fromLocal8Bit(argv[2]);
    const auto png = [&](const char* name, const QImage& image) {
        return image.save(folder + QLatin1Char('/') + QLatin1String(name), "PNG");
    };
    const auto gif = [&](const char* name, const std::vector<QImage>& frames, int delayMs) {
        return writeAnimatedGif(folder + QLatin1Char('/') + QLatin1String(name), frames, delayMs);
    };
    const bool written =
        png("kestro-icons.png", iconSheet()) && png("icon-remove.png", closeIcon()) &&
        png("icon-info.png", infoIcon()) && png("infoMessage_right.png", bubbleArrow()) &&
        png("icon_warning.png", warningIcon()) && gif("slider.gif", sliderFrames(), 60) &&
        gif("searchToConnect.gif", searchToConnectFrames(), 100) &&
        gif("loading_41x39.gif", loadingFrames(), 100) &&
        png("Raskett_logo.png", toolLogo(kProgressBlue)) &&
        png("Raskett_logo_sc.png", toolLogo(QColor(0xD9, 0x30, 0x25))) &&
        png("Raskett_watermark.png", toolWatermark()) &&
        png("Multi-Setting-Lock.png", multiLockImage()) &&
        png("Lock.png", padlockImage(kLockRed, false)) &&
        png("Unlock.png", padlockImage(kUnlockGreen, true)) &&
        png("check-box-1-unselect.png", checkBoxImage(kWhite, kToolBlue, false)) &&
        png("check-box-1-select.png", checkBoxImage(kWhite, kToolBlue, true)) &&
        png("check-box-2-unselect.png", checkBoxImage(kGrey, kProgressBlue, false)) &&
        png("check-box-2-select.png", checkBoxImage(kGrey, kProgressBlue, true)) &&
        png("icon_ok.png", badgeImage(kOkGreen, true)) &&
        png("icon_warning_2.png", badgeImage(QColor(0xE0, 0x4B, 0x3A), false)) &&
        png("icon_error.png", badgeImage(QColor(0xD9, 0x30, 0x25), false)) &&
        png("scrollbar_up_arrow.png", scrollArrow(true)) &&
        png("scrollbar_down_arrow.png", scrollArrow(false)) &&
        toolIcon().save(iconsFolder + QStringLiteral("/icon.png"), "PNG");
    if (!written) {
        std::fprintf(stderr, "draw_images: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
