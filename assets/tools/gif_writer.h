// A small animated-GIF writer for the image generator: frames of one size, one shared palette
// of at most 255 colours plus a transparent entry, LZW-compressed, looping for ever.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

// Writes `frames` (ARGB images of one size) to `path`, each shown for `delayMs`; pixels with
// alpha below 128 are transparent. False when the file cannot be written.
bool writeAnimatedGif(const QString& path, const std::vector<QImage>& frames, int delayMs);
