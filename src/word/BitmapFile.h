#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ankora {

// The bit depth of the picture files for a screen of the given bits per pixel:
// 1, 4 or 8 on screens of that many bits or fewer, else 24.
int BitmapDepth(int screenBitsPerPixel);

// The bytes of an uncompressed, bottom-up BMP file of image at depth 1, 4, 8
// or 24: a 14-byte file header, a 40-byte image header, at depths up to 8 the
// standard colour table, then the rows padded to four bytes.
QByteArray EncodeBitmap(const QImage& image, int depth);

// Writes the file, replacing one of that name; false when it cannot be created.
bool SaveBitmapFile(const QImage& image, const QString& path, int depth);

// The picture file of a test file: its ".mg" replaced by ".bmp" (appended when
// the name has no ".mg"), so it never replaces the test file.
QString BitmapPathFor(const QString& testPath);

}  // namespace ankora
