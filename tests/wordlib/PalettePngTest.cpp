#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <zlib.h>

#include <vector>

#include "PalettePng.h"
#include "RunDeflate.h"

namespace ankora::wordlib {
namespace {

// A page-like picture: white, with runs and scattered pixels of n colours.
QImage Picture(int width, int height, int colours, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QRandomGenerator random(seed);
    for (int k = 0; k < width * height / 7; ++k) {
        const int x = random.bounded(width), y = random.bounded(height);
        const int c = random.bounded(colours);
        const int run = random.bounded(1, 40);
        for (int i = 0; i < run && x + i < width; ++i)
            image.setPixel(x + i, y, qRgb(c * 7 % 256, c * 13 % 256, c / 7 * 19 % 256));
    }
    return image;
}

// Whatever the colours and widths, the PNG reads back as the same pixels.
TEST(PalettePng, ReadsBackPixelForPixel) {
    const struct {
        int width, height, colours, bits;
    } cases[] = {{1, 1, 1, 4},    {31, 5, 2, 4},    {33, 7, 15, 4},    {2081, 13, 15, 4},
                 {64, 64, 16, 8}, {97, 41, 120, 8}, {300, 40, 255, 8}, {300, 40, 400, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.colours);
        const QImage source = Picture(c.width, c.height, c.colours, 7);
        const PaletteImage palette = ToPalette(source);
        EXPECT_EQ(palette.bits, c.bits);
        if (!palette.IsNull()) {
            const auto* rows = reinterpret_cast<const Bytef*>(palette.scanlines.constData());
            EXPECT_EQ(palette.adler, adler32_z(1, rows, static_cast<size_t>(palette.scanlines.size())));
        }
        const QByteArray png = EncodePng(source);
        ASSERT_TRUE(png.startsWith("\x89PNG"));
        const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), source.size());
        EXPECT_EQ(back, source);
    }
}

// Runs of every length deflate codes, rows copied from above at distances of
// every code, bytes of every value: zlib inflates each to the bytes given.
TEST(RunDeflate, InflatesToTheSameBytes) {
    const struct {
        size_t rowBytes, rows;
        int maxRun;  // runs of 1..maxRun bytes; rows repeated now and then
    } cases[] = {{1, 0, 1},   {1, 1, 1},    {7, 3, 1},     {300, 2, 1},    {5, 200, 300},
                 {1041, 60, 600}, {2081, 9, 40}, {32768, 3, 5000}, {40000, 3, 5000}};
    QRandomGenerator random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.rowBytes);
        std::vector<uint8_t> data;
        while (data.size() < c.rowBytes * c.rows) {
            if (data.size() >= c.rowBytes && random.bounded(4) == 0) {
                // A row's worth copied from the one above.
                const size_t from = data.size() - c.rowBytes;
                for (size_t i = 0; i < c.rowBytes; ++i) data.push_back(data[from + i]);
                continue;
            }
            const auto value = static_cast<uint8_t>(random.bounded(256));
            const int run = random.bounded(1, c.maxRun + 1);
            data.insert(data.end(), static_cast<size_t>(run), value);
        }
        data.resize(c.rowBytes * c.rows);
        const auto adler = static_cast<uint32_t>(adler32_z(1, data.data(), data.size()));
        const QByteArray packed = DeflateRows(data.data(), data.size(), c.rowBytes, adler);
        std::vector<uint8_t> back(data.size() + 1);
        uLongf length = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &length, reinterpret_cast<const Bytef*>(packed.constData()),
                             static_cast<uLong>(packed.size())),
                  Z_OK);
        back.resize(length);
        EXPECT_EQ(back, data);
    }
}

}  // namespace
}  // namespace ankora::wordlib
