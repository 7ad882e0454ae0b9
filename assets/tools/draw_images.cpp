// Draws the images of tarpex's pages into a folder (assets/images of the source tree):
//   draw_images <folder>
// The icon sheet's pieces go to the rectangles the pages cut out; the animations are GIFs.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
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
    QImage sheet = transparentImage(kestro_icons::kSheetWidth, kestro_icons::kSheetHeight);
    QPainter painter(&sheet);
    prepare(painter);
    for (int level = 0; level < kestro_icons::kSignalLevels; ++level) {
        drawSignal(painter, kestro_icons::signalRect(level, false), level, false);
        drawSignal(painter, kestro_icons::signalRect(level, true), level, true);
    }
    drawDoorWithArrow(painter, kestro_icons::kExitPiece);
    drawPlus(painter, kestro_icons::kAddPiece);
    drawMagnifier(painter, kestro_icons::kScanPiece, kWhite);
    drawMagnifier(painter, kestro_icons::kSearchPiece, kWhite);
    drawMagnifier(painter, kestro_icons::kSearchHoverPiece, kCyan);
    return sheet;
}

QImage closeIcon() {
    QImage image = transparentImage(12, 12);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(roundPen(QColor(0xDD, 0xDD, 0xDD), 2));
    painter.drawLine(QPointF(2, 2), QPointF(10, 10));
    painter.drawLine(QPointF(10, 2), QPointF(2, 10));
    return image;
}

QImage infoIcon() {
    QImage image = transparentImage(24, 24);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(roundPen(QColor(0xDD, 0xDD, 0xDD), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xDD, 0xDD, 0xDD));
    painter.drawEllipse(QPointF(12, 7.5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(10.8, 10.5, 2.4, 7.5), 1, 1);
    return image;
}

QImage bubbleArrow() {
    QImage image = transparentImage(8, 14);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBubbleGreen);
    painter.drawPolygon(QPolygonF({{0, 0}, {8, 7}, {0, 14}}));
    return image;
}

QImage warningIcon() {
    QImage image = transparentImage(48, 48);
    QPainter painter(&image);
    prepare(painter);
    QPainterPath triangle;
    triangle.moveTo(24, 4);
    triangle.lineTo(45, 42);
    triangle.lineTo(3, 42);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0xF0, 0x9A, 0x1E), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xF0, 0x9A, 0x1E));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(21.5, 15, 5, 16), 2, 2);
    painter.drawEllipse(QPointF(24, 36), 2.6, 2.6);
    return image;
}

// `count` frames of `width` x `height`, each drawn by `draw` with its number.
std::vector<QImage> drawFrames(int count, int width, int height,
                               const std::function<void(QPainter&, int)>& draw) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame = transparentImage(width, height);
        QPainter painter(&frame);
        prepare(painter);
        draw(painter, i);
        painter.end();
        frames.push_back(frame);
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

// The connecting page's animation: the dongle sends waves towards the receiver's screen.
std::vector<QImage> searchToConnectFrames() {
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
            painter.drawArc(QRectF(140 - radius, 90 - radius, 2 * radius, 2 * radius), -30 * 16,
                            60 * 16);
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

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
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
        gif("loading_41x39.gif", loadingFrames(), 100);
    if (!written) {
        std::fprintf(stderr, "draw_images: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
