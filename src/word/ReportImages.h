#pragma once

#include <QImage>
#include <QString>
#include <span>

#include "report/ReportPainter.h"

namespace ankora {

// The pictures a Word document carries, drawn off screen by the report's own
// drawing functions, from records read for each picture.

inline constexpr int kPictureWidth = 2080;
inline constexpr int kPictureHeight = 2750;

// The font size of the page pictures for tests per page.
double PictureFontPoints(int testsPerPage);

// A single-test page picture: the body of the single-test page without header
// and title. An unreadable test gives its frame with the reason. With the
// issue shown (the settings' issueBlock), its 序号 above it and "第 page 页 共
// pages 页" under it (page from 1; 0 leaves the number out).
// canvas, when given a picture of that size no one else holds, is whitened
// and drawn on instead of a new one: a long export reuses a few.
QImage MakeSingleTestPicture(const ReportJob& job, const TestReport& test, int page = 0,
                             int pages = 0, QImage canvas = {});
// A page picture of up to testsPerPage cells (an unreadable test's cell says
// so), each cell under its 序号 when the issue is shown.
QImage MakePagePicture(const ReportJob& job, std::span<const TestReport> tests, int page = 0,
                       int pages = 0, QImage canvas = {});
// Picture page (0-based) of the tests: one test each at one per page, else
// testsPerPage cells; numbered "第 page 页 共 pages 页" when pages is above 0.
QImage PagePicture(const ReportJob& job, std::span<const TestReport> tests, int page, int pages,
                   QImage canvas = {});

// The spectrum figure of a test's channel in (L, T, R, B).
void DrawSpectrumFigure(QPainter& p, int L, int T, int R, int B, const WaveFigureData& wave,
                        Fills fills);
// The wave-and-spectrum picture of a test, 600 x 400 at scale 1.
QImage WaveSpectrumPicture(const TestReport& test, Fills fills, int scale = 1);
// Writes the 600 x 400 picture beside the test file (".mg" -> ".bmp") at the
// given depth; false when it could not be written.
bool WriteWaveSpectrumBitmap(const TestReport& test, Fills fills, int depth);

}  // namespace ankora
