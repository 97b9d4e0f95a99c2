#pragma once

#include <QImage>
#include <QString>

#include "report/ReportPainter.h"

namespace ankora {

class TestFile;

// The pictures a Word document carries, drawn off screen by the report's own
// drawing functions, from records read for each picture.

inline constexpr int kPictureWidth = 2080;
inline constexpr int kPictureHeight = 2750;

// The font size of the page pictures for tests per page.
double PictureFontPoints(int testsPerPage);

// A single-test page picture: the body of the single-test page without header
// and title. Null when the test cannot be read.
QImage MakeSingleTestPicture(const ReportJob& job, const QString& path);
// A page picture of up to testsPerPage cells, the tests given by their paths
// (a test that cannot be read leaves its cell empty).
QImage MakePagePicture(const ReportJob& job, const QStringList& paths);

// The spectrum figure of channel c of a conditioned record in (L, T, R, B).
void DrawSpectrumFigure(QPainter& p, int L, int T, int R, int B, const TestFile& file, int c,
                        Fills fills);
// The 600 x 400 wave-and-spectrum picture of a conditioned record.
QImage WaveSpectrumPicture(const TestFile& file, Fills fills);
// Writes it beside the test file (".mg" -> ".bmp") at the given depth and
// returns the picture's path, whether or not it could be written.
QString MakeWaveSpectrumPicture(const TestFile& file, const QString& testPath, Fills fills,
                                int depth);

}  // namespace ankora
