#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "report/ReportSettings.h"
#include "report/WaveFigure.h"

class QPainter;

namespace ankora {

class TestFile;

// What a report job draws with, copied when the job starts: the settings with
// the print list, the window's fill flags, and the screen height the fonts
// follow (read once, on the thread that owns the screen).
struct ReportJob {
    ReportSettings settings;
    Fills fills;
    int screenHeight = 1080;
};

// The report's font: "宋体" or the serif installed in its place.
QFont ReportFont(double points);

// A white picture to draw pages on, at dpi dots per inch: the point sizes of
// the report's fonts follow it.
QImage BlankPicture(QSize size, int dpi);

// Entry index of the print list read into a fresh record, its channel
// conditioned for drawing; null when the file cannot be read.
std::unique_ptr<TestFile> LoadReportTest(const ReportSettings& settings, int index);
// The same for a file at path.
std::unique_ptr<TestFile> LoadReportFile(const QString& path);

// The text with line breaks after the first character that makes a line wider
// than width minus the width of "预留", and its height, in the painter's font.
struct Wrapped {
    QString text;
    int height = 0;
};
Wrapped WrapText(QPainter& p, const QString& text, int width);

// Page pageIndex (0-based) of the report on a device of the given size.
// printerDpiY chooses the single-test body font.
void DrawReportPage(QPainter& p, QSize device, int printerDpiY, int pageIndex,
                    const ReportJob& job);
// The table of a single-test page in (L, T, R, B), R and B being edges.
void DrawSingleTestBody(QPainter& p, QRect rect, const TestFile& file, const ReportJob& job);
// One compact cell of a page with several tests.
void DrawTestCell(QPainter& p, QRect rect, const TestFile& file, const ReportSettings& settings,
                  Fills fills);
// What a test that cannot be read shows in its place: a frame, its name, the reason.
void DrawUnreadableTest(QPainter& p, QRect rect, const QString& name);

// The edges of a rectangle given as left, top, right edge, bottom edge.
inline QRect Edges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace ankora
