/*
 * Cuts single pictures out of one sheet pixmap, loaded on first use.
 */
#include "ui/kestro_icon_sheet.h"

namespace kestro_icons {

QPixmap piece(const QRect& rect) {
    static const QPixmap sheet(QStringLiteral(":/images/kestro-icons.png"));
    return sheet.copy(rect);
}

}  // namespace kestro_icons
