#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include "PalettePng.h"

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
        const QByteArray png = EncodePng(source);
        ASSERT_TRUE(png.startsWith("\x89PNG"));
        const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), source.size());
        EXPECT_EQ(back, source);
    }
}

}  // namespace
}  // namespace ankora::wordlib
