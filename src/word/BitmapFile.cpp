#include "word/BitmapFile.h"

#include <array>
#include <vector>

#include "record/ByteBuffer.h"
#include "record/SafeWrite.h"

namespace ankora {

namespace {

// The standard tables: black and white; the sixteen VGA colours; 3-3-2 bits of
// red, green and blue.
std::vector<QRgb> ColourTable(int depth) {
    std::vector<QRgb> table;
    if (depth == 1) {
        table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (depth == 4) {
        table = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                 qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                 qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                 qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    } else if (depth == 8) {
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb((i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3));
    }
    return table;
}

int Nearest(const std::vector<QRgb>& table, QRgb c) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < table.size(); ++i) {
        const int dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                  db = qBlue(c) - qBlue(table[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

int BitmapDepth(int p) {
    if (p <= 1) return 1;
    if (p <= 4) return 4;
    if (p <= 8) return 8;
    return 24;
}

QByteArray EncodeBitmap(const QImage& source, int depth) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int64_t rowBytes = (static_cast<int64_t>(depth) * w + 31) / 32 * 4;
    const int64_t pixelBytes = rowBytes * h;
    const std::vector<QRgb> table = ColourTable(depth);
    const int64_t offset = 54 + 4 * static_cast<int64_t>(table.size());
    QByteArray out(static_cast<qsizetype>(offset + pixelBytes), '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutI32(out, 2, static_cast<int32_t>(offset + pixelBytes));
    PutI32(out, 10, static_cast<int32_t>(offset));
    PutI32(out, 14, 40);
    PutI32(out, 18, w);
    PutI32(out, 22, h);
    PutI16(out, 26, 1);
    PutI16(out, 28, static_cast<int16_t>(depth));
    for (size_t i = 0; i < table.size(); ++i) {
        const auto at = static_cast<qsizetype>(54 + 4 * i);
        out[at] = static_cast<char>(qBlue(table[i]));
        out[at + 1] = static_cast<char>(qGreen(table[i]));
        out[at + 2] = static_cast<char>(qRed(table[i]));
    }
    for (int y = 0; y < h; ++y) {
        // Bottom row first.
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
        char* row = out.data() + offset + rowBytes * y;
        for (int x = 0; x < w; ++x) {
            if (depth == 24) {
                row[3 * x] = static_cast<char>(qBlue(src[x]));
                row[3 * x + 1] = static_cast<char>(qGreen(src[x]));
                row[3 * x + 2] = static_cast<char>(qRed(src[x]));
                continue;
            }
            const QRgb c = src[x];
            // 3-3-2 needs no search: each component rounds to its own steps.
            const int index = depth == 8 ? ((qRed(c) * 7 + 127) / 255) << 5 |
                                               ((qGreen(c) * 7 + 127) / 255) << 2 |
                                               (qBlue(c) * 3 + 127) / 255
                                         : Nearest(table, c);
            const int bitPos = x * depth;
            const int shift = 8 - depth - bitPos % 8;
            row[bitPos / 8] =
                static_cast<char>(static_cast<unsigned char>(row[bitPos / 8]) | (index << shift));
        }
    }
    return out;
}

bool SaveBitmapFile(const QImage& image, const QString& path, int depth) {
    return ReplaceFile(path, EncodeBitmap(image, depth));
}

QString BitmapPathFor(const QString& testPath) {
    if (testPath.endsWith(QStringLiteral(".mg"), Qt::CaseInsensitive))
        return testPath.left(testPath.size() - 3) + QStringLiteral(".bmp");
    return testPath + QStringLiteral(".bmp");
}

}  // namespace ankora
