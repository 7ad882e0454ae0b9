/*
 * Picks a font family by walking a fixed preference list against the installed names.
 */
#include "core/font_choice.h"

#include <array>

namespace {

constexpr std::array<const char*, 5> kPreferredFamilies{"Myriad Pro", "Helvetica Neue", "Helvetica",
                                                        "Arial", "sans-serif"};
constexpr char kFallbackFamily[] = "Arial";

}  // namespace

QString bestFontFamily(const QStringList& installedFamilies) {
    // This list's order decides, not that of installedFamilies: with Arial and Helvetica
    // installed, Helvetica wins.
    for (const char* family : kPreferredFamilies) {
        if (installedFamilies.contains(QLatin1String(family), Qt::CaseSensitive)) {
            return QString::fromLatin1(family);
        }
    }
    return QString::fromLatin1(kFallbackFamily);
}
