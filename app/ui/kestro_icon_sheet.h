// The icon sheet ":/images/kestro-icons.png": a 240 x 160 image with a transparent background
// whose pieces the scan list and the manual-setting page cut out. The rectangles are fixed; the
// image generator draws each picture into its rectangle.
#pragma once

#include <QPixmap>
#include <QRect>

namespace kestro_icons {

inline constexpr int kSheetWidth = 240;
inline constexpr int kSheetHeight = 160;

// Wi-Fi signal pictures, 25 x 20: level 4 (all arcs lit) down to level 0 (all grey); the
// secured column adds a padlock.
inline constexpr int kSignalLevels = 5;
inline constexpr int kOpenSignalX = 170;
inline constexpr int kSecuredSignalX = 207;
inline constexpr int kSignalY[kSignalLevels] = {134, 102, 70, 38, 6};  // by level 0..4
inline constexpr QRect signalRect(int level, bool secured) {
    return QRect(secured ? kSecuredSignalX : kOpenSignalX, kSignalY[level], 25, 20);
}

// White 25 x 25 pieces for the icon-and-text buttons.
inline constexpr QRect kExitPiece(138, 71, 25, 25);  // door with an arrow
inline constexpr QRect kAddPiece(134, 4, 25, 25);    // plus
inline constexpr QRect kScanPiece(105, 3, 25, 25);   // small magnifier
// The manual-setting page's search button, 33 x 33: white, and cyan for the hover image.
inline constexpr QRect kSearchPiece(102, 66, 33, 33);
inline constexpr QRect kSearchHoverPiece(102, 99, 33, 33);

// One piece of the sheet (the sheet is loaded once).
QPixmap piece(const QRect& rect);

}  // namespace kestro_icons
