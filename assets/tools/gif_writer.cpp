/*
 * Turns a sequence of images into one animated GIF, built wholly in memory and written to disk in
 * a single call at the end. writeAnimatedGif converts the frames to 32-bit pixels, and
 * choosePalette counts colours over all of them to fill the global colour table. Each frame then
 * goes through indexFrame, which maps pixels to table entries, and compress, which packs those
 * indices through a CodeStream. Palette and colour cache are shared by all frames, so the palette
 * must be final before the first frame is indexed.
 */
#include "gif_writer.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

constexpr int kTransparentIndex = 0;
constexpr int kPaletteSize = 256;
constexpr int kMinCodeSize = 8;
constexpr int kMaxCode = 4095;

using Bytes = std::vector<uint8_t>;

// Low byte first, as GIF stores its 16-bit numbers: 500 becomes 0xF4, 0x01. Bits above the
// sixteenth are dropped.
void put16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// Variable-width codes, least significant bit first, in sub-blocks of at most 255 bytes.
class CodeStream {
  public:
    void write(int code, int width) {
        // Fewer than 8 bits remain from the previous call, so even a 12-bit code fills at most 19
        // of the 32 bits. Writing 256 in 9 bits to an empty stream emits 0x00 and keeps a single 1
        // bit.
        m_bits |= static_cast<uint32_t>(code) << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            m_data.push_back(static_cast<uint8_t>(m_bits & 0xff));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    // Call once, after the last code: leftover bits are padded with zeros to a whole byte but not
    // cleared. 600 bytes become blocks of 255, 255 and 90, and the zero length ends the sequence.
    void finishInto(Bytes& out) {
        if (m_bitCount > 0) {
            m_data.push_back(static_cast<uint8_t>(m_bits & 0xff));
        }
        for (size_t i = 0; i < m_data.size(); i += 255) {
            const size_t length = std::min<size_t>(255, m_data.size() - i);
            out.push_back(static_cast<uint8_t>(length));
            out.insert(out.end(), m_data.begin() + static_cast<std::ptrdiff_t>(i),
                       m_data.begin() + static_cast<std::ptrdiff_t>(i + length));
        }
        out.push_back(0);
    }

  private:
    Bytes m_data;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
};

// LZW as GIF decoders expect it: the decoder adds each entry one code later than the encoder,
// so the code width grows when the next free code reaches the width's limit.
void compress(const std::vector<uint8_t>& indices, Bytes& out) {
    const int clearCode = 1 << kMinCodeSize;
    const int endCode = clearCode + 1;
    out.push_back(kMinCodeSize);
    CodeStream stream;
    std::unordered_map<uint32_t, int> table;
    int codeSize = kMinCodeSize + 1;
    int lastCode = endCode;
    stream.write(clearCode, codeSize);
    // Needs at least one index. From here on, current is the code of the longest run matched so
    // far and not yet written.
    int current = indices.front();
    for (size_t i = 1; i < indices.size(); ++i) {
        // A code has at most 12 bits and an index 8, so the pair fits the key without collisions.
        const uint32_t key = (static_cast<uint32_t>(current) << 8) | indices[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        stream.write(current, codeSize);
        table[key] = ++lastCode;
        // Storing entry 512 widens the codes from 9 to 10 bits; the decoder has just filled 511 at
        // that point.
        if (lastCode >= (1 << codeSize) && codeSize < 12) {
            ++codeSize;
        }
        // The clear code still goes out at 12 bits; after it both sides restart at 9 bits, with
        // 258 as the next free code.
        if (lastCode == kMaxCode) {
            stream.write(clearCode, codeSize);
            table.clear();
            codeSize = kMinCodeSize + 1;
            lastCode = endCode;
        }
        current = indices[i];
    }
    stream.write(current, codeSize);
    // The final code stores no entry here, but the decoder still adds one on reading it. With
    // lastCode at 511 its next free code is 512, so it expects the end code in 10 bits.
    if (lastCode + 1 == (1 << codeSize) && codeSize < 12) {
        ++codeSize;
    }
    stream.write(endCode, codeSize);
    stream.finishInto(out);
}

bool isTransparent(QRgb pixel) {
    return qAlpha(pixel) < 128;
}

int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

// The 255 most frequent opaque colours of all frames.
std::vector<QRgb> choosePalette(const std::vector<QImage>& frames) {
    std::map<QRgb, int> counts;
    for (const QImage& frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                if (!isTransparent(line[x])) {
                    // Forcing full alpha makes pixels that differ only in alpha count as one
                    // colour.
                    ++counts[line[x] | 0xff000000u];
                }
            }
        }
    }
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [colour, count] : counts) {
        byCount.emplace_back(count, colour);
    }
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        // Ties go to the lower colour value, so equal input gives the same palette.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<QRgb> palette;
    for (size_t i = 0; i < byCount.size() && palette.size() < kPaletteSize - 1; ++i) {
        palette.push_back(byCount[i].second);
    }
    return palette;
}

// The cache holds table indices for one palette and must not be reused with another. An opaque
// pixel implies a non-empty palette, since choosePalette counted the same frames.
std::vector<uint8_t> indexFrame(const QImage& frame, const std::vector<QRgb>& palette,
                                std::unordered_map<QRgb, uint8_t>& cache) {
    std::vector<uint8_t> indices;
    indices.reserve(static_cast<size_t>(frame.width()) * frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (isTransparent(line[x])) {
                indices.push_back(kTransparentIndex);
                continue;
            }
            const QRgb colour = line[x] | 0xff000000u;
            auto found = cache.find(colour);
            if (found == cache.end()) {
                size_t best = 0;
                for (size_t i = 1; i < palette.size(); ++i) {
                    if (distance(palette[i], colour) < distance(palette[best], colour)) {
                        best = i;
                    }
                }
                // Table entry 0 is the transparent one, so palette[0] is index 1 and palette[254]
                // is index 255, which still fits a byte.
                found = cache.emplace(colour, static_cast<uint8_t>(best + 1)).first;
            }
            indices.push_back(found->second);
        }
    }
    return indices;
}

}  // namespace

bool writeAnimatedGif(const QString& path, const std::vector<QImage>& frames, int delayMs) {
    if (frames.empty()) {
        return false;
    }
    std::vector<QImage> argbFrames;
    for (const QImage& frame : frames) {
        // The scan lines are later read as QRgb, which needs this 32-bit format.
        argbFrames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    }
    const int width = argbFrames.front().width();
    const int height = argbFrames.front().height();
    const std::vector<QRgb> palette = choosePalette(argbFrames);

    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width);
    put16(out, height);
    out.push_back(0xF7);  // global table of 256 colours, 8 bits per primary
    out.push_back(kTransparentIndex);
    out.push_back(0);
    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb colour =
            (i >= 1 && static_cast<size_t>(i) <= palette.size()) ? palette[i - 1] : 0;
        out.push_back(static_cast<uint8_t>(qRed(colour)));
        out.push_back(static_cast<uint8_t>(qGreen(colour)));
        out.push_back(static_cast<uint8_t>(qBlue(colour)));
    }
    // Loop for ever.
    const char loop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    out.insert(out.end(), loop, loop + sizeof loop - 1);

    std::unordered_map<QRgb, uint8_t> cache;
    for (const QImage& frame : argbFrames) {
        // Graphic control: restore to background after each frame, index 0 transparent.
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x09});
        // GIF counts delays in hundredths of a second; the division rounds down, so 125 ms becomes
        // 12.
        put16(out, delayMs / 10);
        out.push_back(kTransparentIndex);
        out.push_back(0);
        out.push_back(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.push_back(0);
        compress(indexFrame(frame, palette, cache), out);
    }
    out.push_back(0x3B);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size())) ==
           static_cast<qint64>(out.size());
}
